/** The signed-in user as the server returns it with a session. */
export interface SessionUser {
  publicId: string;
  name: string;
  email: string;
  avatarUrl?: string | null;
  timezone?: string | null;
  locale?: string | null;
  mfaEnabled?: boolean;
}

/** Payload of every answer that starts or renews a session. */
export interface Session {
  accessToken: string;
  user: SessionUser | null;
  tenantTimezone?: string | null;
  tenantPublicId?: string | null;
  tenantName?: string | null;
}

/** Sign-in and e-mail confirmation may ask for a second factor instead. */
export interface MfaChallenge {
  mfaRequired: true;
  mfaToken: string;
}

export type SignInAnswer = Session | MfaChallenge;

export function isMfaChallenge(answer: SignInAnswer): answer is MfaChallenge {
  return (answer as MfaChallenge).mfaRequired === true;
}

export type SessionStatus = 'idle' | 'loading' | 'authenticated' | 'unauthenticated';
