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
  /**
   * Runs the task while holding the cross-window renewal lock; `waited` tells it whether another
   * window held the lock first.
   */
  withLock<T>(task: (waited: boolean) => Promise<T>): Promise<T>;
  /**
   * Resolves when the current token is no longer `token`, or after `ms`. The window that held the
   * lock before broadcast its new session before letting go, but the browser may grant the lock
   * here before it delivers that message.
   */
  untilReplaced(token: string | null, ms: number): Promise<void>;
}

/** How long a window that waited for the lock gives the previous holder's session message to arrive. */
export const BROADCAST_GRACE_MS = 1000;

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

  async function run(replacing: string | null, waited: boolean): Promise<string | null> {
    const before = deps.currentToken();
    // Every window schedules its renewal for the same moment. One that takes the lock just after
    // another renewed and let go has not always received that window's session yet; a scheduled
    // renewal still has minutes left, so it gives the broadcast the same grace as a window that waited.
    const scheduledAhead = before !== null && before === replacing && !needsRenewal(before, deps.now());
    if (waited || scheduledAhead) await deps.untilReplaced(before, BROADCAST_GRACE_MS);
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
    running ??= deps.withLock((waited) => run(replacing, waited)).finally(() => {
      running = null;
    });
    return running;
  };
}

const LOCK_NAME = 'vorandell.auth.refresh';

export async function withRenewalLock<T>(task: (waited: boolean) => Promise<T>): Promise<T> {
  const locks = typeof navigator !== 'undefined' ? navigator.locks : undefined;
  if (!locks) return task(false);
  const free = (await locks.request(LOCK_NAME, { ifAvailable: true }, async (lock) =>
    lock ? { value: await task(false) } : null,
  )) as { value: T } | null;
  if (free) return free.value;
  return locks.request(LOCK_NAME, () => task(true)) as Promise<T>;
}

/** Polls the token a little while for a session another window broadcast. */
export function tokenReplaced(currentToken: () => string | null) {
  return async (token: string | null, ms: number): Promise<void> => {
    for (let waited = 0; waited < ms && currentToken() === token; waited += 20) {
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  };
}
