import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { tokenExpiringAt } from '../../test/tokens';
import { renewOnReturn, startRenewalSchedule } from './renewalSchedule';
import { sessionStore } from './sessionStore';

const NOW = Date.UTC(2026, 0, 15, 12, 0, 0);

describe('renewal timer and return renewal', () => {
  let stop: () => void = () => undefined;
  const freshToken = vi.fn(async (_replacing?: string | null) => null);
  const deps = { store: sessionStore, freshToken, now: () => Date.now() };

  beforeEach(() => {
    vi.useFakeTimers({ now: NOW });
    freshToken.mockClear();
    sessionStore.setState({ accessToken: null, status: 'authenticated' });
  });
  afterEach(() => {
    stop();
    vi.useRealTimers();
  });

  it('follows each token change and keeps a single timer', () => {
    stop = startRenewalSchedule(deps);
    sessionStore.setState({ accessToken: tokenExpiringAt(NOW + 3_600_000) });
    const shortLived = tokenExpiringAt(NOW + 3_000);
    sessionStore.setState({ accessToken: shortLived });
    vi.advanceTimersByTime(4_999);
    expect(freshToken).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(freshToken).toHaveBeenCalledTimes(1);
    expect(freshToken).toHaveBeenCalledWith(shortLived);
    vi.advanceTimersByTime(3_600_000);
    expect(freshToken).toHaveBeenCalledTimes(1);
  });

  it('schedules nothing for a token without an expiry', () => {
    stop = startRenewalSchedule(deps);
    sessionStore.setState({ accessToken: 'opaque' });
    vi.advanceTimersByTime(3_000_000_000);
    expect(freshToken).not.toHaveBeenCalled();
  });

  it.each([
    ['token without an expiry', 'opaque', 'authenticated', 1],
    ['token close to expiry', tokenExpiringAt(NOW + 30_000), 'authenticated', 1],
    ['token with time left', tokenExpiringAt(NOW + 600_000), 'authenticated', 0],
    ['signed out', null, 'unauthenticated', 0],
  ] as const)('on return with a %s', (_case, accessToken, status, renewals) => {
    sessionStore.setState({ accessToken, status });
    stop = renewOnReturn(deps);
    document.dispatchEvent(new Event('visibilitychange'));
    expect(freshToken).toHaveBeenCalledTimes(renewals);
  });
});
