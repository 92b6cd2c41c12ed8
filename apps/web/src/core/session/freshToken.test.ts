import { describe, expect, it, vi } from 'vitest';
import { tokenExpiringAt } from '../../test/tokens';
import { BROADCAST_GRACE_MS, createFreshToken, tokenReplaced, type FreshTokenDeps, type RenewalOutcome } from './freshToken';
import type { Session } from './types';

const NOW = Date.UTC(2026, 0, 15, 12, 0, 0);
const renewed: Session = { accessToken: tokenExpiringAt(NOW + 900_000), user: null, tenantPublicId: 't1' };

function setup(current: string | null, outcome: RenewalOutcome, waitedForLock = false) {
  let token = current;
  let answer: ((outcome: RenewalOutcome) => void) | null = null;
  const lockTaken = vi.fn();
  const deps = {
    currentToken: () => token,
    renew: vi.fn(() => new Promise<RenewalOutcome>((resolve) => (answer = resolve))),
    applySession: vi.fn((session: Session) => {
      token = session.accessToken;
    }),
    broadcast: vi.fn(),
    clear: vi.fn(() => {
      token = null;
    }),
    now: () => NOW,
    withLock: <T,>(task: (waited: boolean) => Promise<T>) => {
      lockTaken();
      return task(waitedForLock);
    },
    untilReplaced: tokenReplaced(() => token),
  } satisfies FreshTokenDeps;
  // Answers the renewal request once it has been sent.
  const release = () =>
    void vi.waitUntil(() => answer).then((resolve) => {
      answer = null;
      resolve(outcome);
    });
  return { deps, lockTaken, freshToken: createFreshToken(deps), release };
}

describe('fresh token', () => {
  it('returns a token that is far from expiry without asking the server', async () => {
    const current = tokenExpiringAt(NOW + 120_000);
    const { deps, freshToken } = setup(current, { kind: 'renewed', session: renewed });
    await expect(freshToken()).resolves.toBe(current);
    expect(deps.renew).not.toHaveBeenCalled();
  });

  it.each<[string, RenewalOutcome, string | null, { applied: number; broadcast: number; cleared: number }]>([
    ['renewed: takes and broadcasts the session', { kind: 'renewed', session: renewed }, renewed.accessToken, { applied: 1, broadcast: 1, cleared: 0 }],
    ['answer without a token: nothing changes', { kind: 'no-token' }, null, { applied: 0, broadcast: 0, cleared: 0 }],
    ['refused with 401: the session is cleared', { kind: 'refused' }, null, { applied: 0, broadcast: 0, cleared: 1 }],
    ['network failure: the session stays', { kind: 'failed' }, null, { applied: 0, broadcast: 0, cleared: 0 }],
  ])('%s', async (_case, outcome, expected, calls) => {
    const { deps, freshToken, release } = setup(tokenExpiringAt(NOW + 30_000), outcome);
    const result = freshToken();
    release();
    await expect(result).resolves.toBe(expected);
    expect(deps.applySession).toHaveBeenCalledTimes(calls.applied);
    expect(deps.broadcast).toHaveBeenCalledTimes(calls.broadcast);
    expect(deps.clear).toHaveBeenCalledTimes(calls.cleared);
  });

  it('replaces the token a scheduled renewal names although it has time left', async () => {
    vi.useFakeTimers();
    try {
      const current = tokenExpiringAt(NOW + 720_000);
      const { deps, freshToken, release } = setup(current, { kind: 'renewed', session: renewed });
      const result = freshToken(current);
      // It first gives another window's broadcast its grace.
      await vi.advanceTimersByTimeAsync(BROADCAST_GRACE_MS + 20);
      expect(deps.renew).toHaveBeenCalledTimes(1);
      release();
      await vi.advanceTimersByTimeAsync(10);
      await expect(result).resolves.toBe(renewed.accessToken);
    } finally {
      vi.useRealTimers();
    }
  });

  it('keeps a token another window put in place of the one a scheduled renewal names', async () => {
    const current = tokenExpiringAt(NOW + 720_000);
    const { deps, freshToken } = setup(current, { kind: 'renewed', session: renewed });
    await expect(freshToken('the-replaced-token')).resolves.toBe(current);
    expect(deps.renew).not.toHaveBeenCalled();
  });

  it('lets concurrent callers share one renewal under one lock', async () => {
    const { deps, lockTaken, freshToken, release } = setup(null, { kind: 'renewed', session: renewed });
    const results = Promise.all([freshToken(), freshToken(), freshToken()]);
    await Promise.resolve();
    release();
    expect(await results).toEqual([renewed.accessToken, renewed.accessToken, renewed.accessToken]);
    expect(deps.renew).toHaveBeenCalledTimes(1);
    expect(lockTaken).toHaveBeenCalledTimes(1);
  });

  it('starts a new run once the previous one finished', async () => {
    const { deps, freshToken, release } = setup(null, { kind: 'failed' });
    const first = freshToken();
    release();
    await first;
    const second = freshToken();
    release();
    await second;
    expect(deps.renew).toHaveBeenCalledTimes(2);
  });

  it('after waiting for the lock, takes the session the previous holder broadcast even when it arrives late', async () => {
    const current = tokenExpiringAt(NOW + 720_000);
    const { deps, freshToken } = setup(current, { kind: 'renewed', session: renewed }, true);
    const otherWindowsToken = tokenExpiringAt(NOW + 900_000);
    setTimeout(() => deps.applySession({ accessToken: otherWindowsToken, user: null }), 100);
    await expect(freshToken(current)).resolves.toBe(otherWindowsToken);
    expect(deps.renew).not.toHaveBeenCalled();
  });

  it('after waiting for the lock with no session arriving, renews itself once the grace has passed', async () => {
    vi.useFakeTimers();
    try {
      const current = tokenExpiringAt(NOW + 720_000);
      const { deps, freshToken, release } = setup(current, { kind: 'renewed', session: renewed }, true);
      const result = freshToken(current);
      await vi.advanceTimersByTimeAsync(BROADCAST_GRACE_MS - 100);
      expect(deps.renew).not.toHaveBeenCalled();
      await vi.advanceTimersByTimeAsync(200);
      expect(deps.renew).toHaveBeenCalledTimes(1);
      release();
      await vi.advanceTimersByTimeAsync(100);
      await expect(result).resolves.toBe(renewed.accessToken);
    } finally {
      vi.useRealTimers();
    }
  });

  it('a scheduled renewal that found the lock free still takes a session broadcast just after', async () => {
    const current = tokenExpiringAt(NOW + 720_000);
    const { deps, freshToken } = setup(current, { kind: 'renewed', session: renewed });
    const otherWindowsToken = tokenExpiringAt(NOW + 900_000);
    setTimeout(() => deps.applySession({ accessToken: otherWindowsToken, user: null }), 100);
    await expect(freshToken(current)).resolves.toBe(otherWindowsToken);
    expect(deps.renew).not.toHaveBeenCalled();
  });

  it('a scheduled renewal of a token already inside the margin renews without waiting', async () => {
    vi.useFakeTimers();
    try {
      const current = tokenExpiringAt(NOW + 10_000);
      const { deps, freshToken, release } = setup(current, { kind: 'renewed', session: renewed });
      const result = freshToken(current);
      await vi.advanceTimersByTimeAsync(0);
      expect(deps.renew).toHaveBeenCalledTimes(1);
      release();
      await vi.advanceTimersByTimeAsync(10);
      await expect(result).resolves.toBe(renewed.accessToken);
    } finally {
      vi.useRealTimers();
    }
  });

  it('reads the token only after obtaining the lock, so it finds what another window renewed', async () => {
    const { deps, lockTaken, freshToken } = setup(tokenExpiringAt(NOW + 10_000), { kind: 'failed' });
    const otherWindowsToken = tokenExpiringAt(NOW + 900_000);
    lockTaken.mockImplementation(() => deps.applySession({ accessToken: otherWindowsToken, user: null }));
    await expect(freshToken()).resolves.toBe(otherWindowsToken);
    expect(deps.renew).not.toHaveBeenCalled();
  });
});
