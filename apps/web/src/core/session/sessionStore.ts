import { createStore } from 'zustand/vanilla';
import { useStore } from 'zustand';
import { forgetTenant, readRememberedTenant, rememberTenant } from './rememberedTenant';
import type { Session, SessionStatus, SessionUser } from './types';

export interface SessionState {
  accessToken: string | null;
  user: SessionUser | null;
  tenantTimezone: string | null;
  tenantPublicId: string | null;
  tenantName: string | null;
  status: SessionStatus;
  mfaToken: string | null;
}

/** The token and the user live in memory only; a reload restores them by renewal. */
export const sessionStore = createStore<SessionState>(() => ({
  accessToken: null,
  user: null,
  tenantTimezone: null,
  tenantPublicId: readRememberedTenant(),
  tenantName: null,
  status: 'idle',
  mfaToken: null,
}));

export function useSession<T>(select: (state: SessionState) => T): T {
  return useStore(sessionStore, select);
}

/** Takes a session from another source (renewal, a completion screen, another window); empty fields keep what was known. */
export function setSession(session: Session): void {
  rememberTenant(session.tenantPublicId);
  sessionStore.setState((state) => ({
    accessToken: session.accessToken,
    user: session.user ?? null,
    tenantTimezone: session.tenantTimezone || state.tenantTimezone,
    tenantPublicId: session.tenantPublicId || state.tenantPublicId,
    tenantName: session.tenantName || state.tenantName,
    status: 'authenticated',
  }));
}

/** Takes a session answered to this window's own sign-in: every field comes from the answer. */
export function startSession(session: Session): void {
  rememberTenant(session.tenantPublicId);
  sessionStore.setState({
    accessToken: session.accessToken,
    user: session.user ?? null,
    tenantTimezone: session.tenantTimezone || null,
    tenantPublicId: session.tenantPublicId || null,
    tenantName: session.tenantName || null,
    status: 'authenticated',
    mfaToken: null,
  });
}

export function clearSession(): void {
  forgetTenant();
  sessionStore.setState({
    accessToken: null,
    user: null,
    tenantTimezone: null,
    tenantPublicId: null,
    tenantName: null,
    status: 'unauthenticated',
    mfaToken: null,
  });
}

export function updateSessionUser(changes: Partial<SessionUser>): void {
  sessionStore.setState((state) => (state.user ? { user: { ...state.user, ...changes } } : {}));
}
