import { QueryClient } from '@tanstack/react-query';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clearSession, setSession, startSession } from '../core/session/sessionStore';
import { orgApi } from './orgApi';
import { profileStore } from './profileStore';
import { dropWithSession, keepAcrossSessions } from '../core/session/sessionCaches';
import { followSession } from './sessionRecords';
import { tenantStore } from './tenantStore';

vi.mock('./orgApi', () => ({
  orgApi: { readProfile: vi.fn(), readTenantInfo: vi.fn(), readTenantSettings: vi.fn() },
}));

const api = vi.mocked(orgApi);
const user = (publicId: string) => ({ publicId, name: 'Ana', email: 'ana@example.com' });

describe('records follow the session', () => {
  let stop: () => void = () => undefined;
  let cache: QueryClient;

  beforeEach(() => {
    vi.resetAllMocks();
    api.readProfile.mockReturnValue(new Promise(() => undefined));
    api.readTenantInfo.mockReturnValue(new Promise(() => undefined));
    api.readTenantSettings.mockReturnValue(new Promise(() => undefined));
    clearSession();
    cache = dropWithSession(new QueryClient());
    stop = followSession();
  });
  afterEach(() => {
    stop();
    keepAcrossSessions(cache);
  });

  it('loads both records when a user signs in, and not again when the token is renewed', () => {
    startSession({ accessToken: 'a', user: user('u1'), tenantPublicId: 't1' });
    setSession({ accessToken: 'b', user: user('u1'), tenantPublicId: 't1' });
    expect(api.readProfile).toHaveBeenCalledTimes(1);
    expect(api.readTenantInfo).toHaveBeenCalledTimes(1);
    expect(profileStore.getState().status).toBe('loading');
    expect(tenantStore.getState().status).toBe('loading');
  });

  it('loads again when another window signs in as someone else', () => {
    startSession({ accessToken: 'a', user: user('u1'), tenantPublicId: 't1' });
    setSession({ accessToken: 'b', user: user('u2'), tenantPublicId: 't1' });
    expect(api.readProfile).toHaveBeenCalledTimes(2);
  });

  it('drops a profile answered after the session ended', async () => {
    let answer!: (profile: never) => void;
    api.readProfile.mockReturnValue(new Promise((resolve) => (answer = resolve)));
    startSession({ accessToken: 'a', user: user('u1'), tenantPublicId: 't1' });
    clearSession();
    answer({ name: 'Ana', preferences: {} } as never);
    await new Promise((settled) => setTimeout(settled, 0));
    expect(profileStore.getState()).toMatchObject({ status: 'idle', profile: null });
  });

  it('resets both records when the session ends', () => {
    startSession({ accessToken: 'a', user: user('u1'), tenantPublicId: 't1' });
    clearSession();
    expect(profileStore.getState()).toMatchObject({ status: 'idle', profile: null });
    expect(tenantStore.getState()).toMatchObject({ status: 'idle', info: null });
  });

  it.each([
    ['the session ends', () => clearSession()],
    ['another window signs in as someone else', () => setSession({ accessToken: 'b', user: user('u2'), tenantPublicId: 't1' })],
    ['the organisation changes', () => setSession({ accessToken: 'b', user: user('u1'), tenantPublicId: 't2' })],
  ])('drops cached server data when %s', (_, change) => {
    startSession({ accessToken: 'a', user: user('u1'), tenantPublicId: 't1' });
    cache.setQueryData(['tasks', 'mine', {}], [{ publicId: 'task-of-u1' }]);
    change();
    expect(cache.getQueryData(['tasks', 'mine', {}])).toBeUndefined();
  });

  it('keeps cached server data when only the token is renewed', () => {
    startSession({ accessToken: 'a', user: user('u1'), tenantPublicId: 't1' });
    cache.setQueryData(['tasks', 'mine', {}], [{ publicId: 'task-of-u1' }]);
    setSession({ accessToken: 'b', user: user('u1'), tenantPublicId: 't1' });
    expect(cache.getQueryData(['tasks', 'mine', {}])).toEqual([{ publicId: 'task-of-u1' }]);
  });
});
