import { beforeEach, describe, expect, it, vi } from 'vitest';
import { HttpError } from '../api/transport';
import { createSessionRestore } from './restore';
import { sessionStore } from './sessionStore';
import type { Session } from './types';

const session: Session = { accessToken: 'tok', user: null, tenantPublicId: 't9', tenantName: 'Demo', tenantTimezone: 'UTC' };
const networkFailure = () => new HttpError('Network Error');
const httpFailure = (status: number) => new HttpError('failed', { status, data: {} });

type Step = Partial<Session> | Error;

describe('start-up restore', () => {
  beforeEach(() => {
    localStorage.clear();
    sessionStore.setState({ accessToken: null, status: 'idle', tenantPublicId: null });
  });

  it.each<[string, Step[], string, number[]]>([
    ['first attempt succeeds', [session], 'authenticated', []],
    ['network down twice, then back', [networkFailure(), networkFailure(), session], 'authenticated', [300, 600]],
    ['network down five times', [1, 2, 3, 4, 5].map(networkFailure), 'unauthenticated', [300, 600, 1200, 2400]],
    ['refused: no further attempt', [httpFailure(401), session], 'unauthenticated', []],
    ['server error after a network failure', [networkFailure(), httpFailure(503), session], 'unauthenticated', [300]],
    ['answer without a token', [{ user: null }], 'unauthenticated', []],
  ])('%s', async (_case, steps, status, waits) => {
    const sleep = vi.fn(async (_ms: number) => undefined);
    const renew = vi.fn(async () => {
      const step = steps.shift();
      if (step instanceof Error) throw step;
      return step ?? {};
    });
    await createSessionRestore({ renew, sleep })();
    expect(sessionStore.getState().status).toBe(status);
    expect(sleep.mock.calls.map(([ms]) => ms)).toEqual(waits);
  });

  it('remembers the tenant of the restored session', async () => {
    await createSessionRestore({ renew: async () => session, sleep: async () => undefined })();
    expect(sessionStore.getState()).toMatchObject({ accessToken: 'tok', tenantPublicId: 't9', tenantName: 'Demo' });
    expect(localStorage.getItem('tenant_public_id')).toBe('t9');
  });
});
