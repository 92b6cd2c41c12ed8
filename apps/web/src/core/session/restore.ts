import { isNetworkFailure } from '../api/errors';
import { sessionStore, startSession } from './sessionStore';
import type { Session } from './types';

const ATTEMPTS = 5;
const FIRST_WAIT_MS = 300;

export interface RestoreDeps {
  /** Renewal through the HTTP client, so the remembered tenant travels with it. */
  renew(): Promise<Partial<Session>>;
  sleep(ms: number): Promise<void>;
}

/**
 * Signs the user back in after a reload from the renewal cookie. Only a missing connection is
 * worth retrying (the service may still be starting); any HTTP answer is final.
 */
export function createSessionRestore(deps: RestoreDeps): () => Promise<void> {
  return async () => {
    sessionStore.setState({ status: 'loading' });
    for (let attempt = 0; attempt < ATTEMPTS; attempt += 1) {
      try {
        const session = await deps.renew();
        if (session.accessToken) startSession(session as Session);
        else sessionStore.setState({ status: 'unauthenticated' });
        return;
      } catch (error) {
        if (!isNetworkFailure(error) || attempt === ATTEMPTS - 1) break;
        await deps.sleep(FIRST_WAIT_MS * 2 ** attempt);
      }
    }
    sessionStore.setState({ status: 'unauthenticated' });
  };
}
