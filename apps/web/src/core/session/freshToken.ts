import { needsRenewal } from './tokenExpiry';
import type { Session } from './types';

export type RenewalOutcome =
  | { kind: 'renewed'; session: Session }
  | { kind: 'no-token' }
  | { kind: 'refused' }
  | { kind: 'failed' };

export interface FreshTokenDeps {
  currentToken(): string | null;
  /** The plain renewal request, without the HTTP client's headers and 401 rule. */
  renew(): Promise<RenewalOutcome>;
  applySession(session: Session): void;
  broadcast(session: Session): void;
  clear(): void;
  now(): number;
  /** Runs the task while holding the cross-window renewal lock. */
  withLock<T>(task: () => Promise<T>): Promise<T>;
  /**
   * Resolves once messages already sent to this window have been delivered. The window that held
   * the lock before broadcast its new session before letting go, but the browser may grant the
   * lock here before it delivers that message.
   */
  settle(): Promise<void>;
}

/**
 * The one entry point for a usable token. Concurrent callers in a window share one run, and
 * windows take turns under a lock, so a window that waited finds the token another one
 * renewed and broadcast instead of asking the server again.
 *
 * `replacing` names a token the caller wants replaced even though it is still usable (the
 * scheduled renewal, which fires while more than the margin may remain); it is renewed unless
 * another window has replaced it meanwhile.
 */
export function createFreshToken(deps: FreshTokenDeps): (replacing?: string | null) => Promise<string | null> {
  let running: Promise<string | null> | null = null;

  async function run(replacing: string | null): Promise<string | null> {
    await deps.settle();
    const current = deps.currentToken();
    if (current && current !== replacing && !needsRenewal(current, deps.now())) return current;
    const outcome = await deps.renew();
    switch (outcome.kind) {
      case 'renewed':
        deps.applySession(outcome.session);
        deps.broadcast(outcome.session);
        return outcome.session.accessToken;
      case 'refused':
        deps.clear();
        return null;
      default:
        return null;
    }
  }

  return (replacing = null) => {
    running ??= deps.withLock(() => run(replacing)).finally(() => {
      running = null;
    });
    return running;
  };
}

const LOCK_NAME = 'vorandell.auth.refresh';

/** A task queued now runs after the messages that were queued before it. */
export function afterQueuedMessages(): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

export function withRenewalLock<T>(task: () => Promise<T>): Promise<T> {
  const locks = typeof navigator !== 'undefined' ? navigator.locks : undefined;
  if (!locks) return task();
  return locks.request(LOCK_NAME, task) as Promise<T>;
}
