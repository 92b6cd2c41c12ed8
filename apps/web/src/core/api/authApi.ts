import type { Session, SignInAnswer } from '../session/types';
import { http, unwrap } from './http';

export interface SignUpRequest {
  organization: string;
  slug?: string;
  name: string;
  email: string;
  password: string;
}

export interface InvitationPreview {
  tenantName: string;
  email: string;
}

export interface InvitationAcceptance {
  token: string;
  name?: string;
  password: string;
}

export interface MfaSetup {
  qrDataUrl: string;
  secret: string;
}

export const authApi = {
  signUp: (body: SignUpRequest) => unwrap<{ email: string }>(http.post('/auth/signup', body)),
  requestVerificationEmail: (email: string) => unwrap<unknown>(http.post('/auth/verify-email/request', { email })),
  confirmEmail: (token: string) => unwrap<SignInAnswer>(http.post('/auth/verify-email/confirm', { token })),
  signIn: (email: string, password: string) => unwrap<SignInAnswer>(http.post('/auth/login', { email, password })),
  verifyMfa: (mfaToken: string, code: string) => unwrap<Session>(http.post('/auth/mfa/verify', { mfaToken, code })),
  requestMagicLink: (email: string) => unwrap<unknown>(http.post('/auth/magic-link/request', { email })),
  verifyMagicLink: (token: string) => unwrap<Session>(http.post('/auth/magic-link/verify', { token })),
  completeSocialSignIn: (token: string) => unwrap<Session>(http.post('/auth/social/complete', { token })),
  renew: () => unwrap<Partial<Session>>(http.post('/auth/refresh-token', {})),
  signOut: () => unwrap<unknown>(http.post('/auth/logout', {})),
  startMfaSetup: () => unwrap<MfaSetup>(http.post('/auth/mfa/setup', {})),
  enableMfa: (code: string) => unwrap<unknown>(http.post('/auth/mfa/enable', { code })),
  disableMfa: (code: string) => unwrap<unknown>(http.post('/auth/mfa/disable', { code })),
  previewInvitation: (token: string) =>
    unwrap<InvitationPreview>(http.get(`/invitations/${encodeURIComponent(token)}`)),
  acceptInvitation: (body: InvitationAcceptance) => unwrap<Session>(http.post('/invitations/accept', body)),
};
