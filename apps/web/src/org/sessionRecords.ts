import { dropSessionCaches } from '../core/session/sessionCaches';
import { sessionStore, type SessionState } from '../core/session/sessionStore';
import { loadProfile, resetProfile } from './profileStore';
import { loadTenant, resetTenant } from './tenantStore';

const signedInAs = (state: SessionState) =>
  state.status === 'authenticated' ? `${state.tenantPublicId ?? ''}/${state.user?.publicId ?? ''}` : null;

/**
 * The profile and organisation records follow the session: loaded whenever a user is signed in
 * (by any path, including another window), reset whenever the session ends. Cached server data
 * is dropped on the same change, so the next user never sees the previous user's lists.
 */
export function followSession(): () => void {
  return sessionStore.subscribe((state, previous) => {
    const now = signedInAs(state);
    if (now === signedInAs(previous)) return;
    dropSessionCaches();
    resetProfile();
    resetTenant();
    if (now !== null) {
      void loadProfile();
      void loadTenant();
    }
  });
}
