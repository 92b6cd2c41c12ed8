import { AxiosError, AxiosHeaders, type AxiosAdapter, type InternalAxiosRequestConfig } from 'axios';
import { describe, expect, it, vi } from 'vitest';
import { createHttpClient } from './httpClient';

type Reply = { status: number; data?: unknown } | 'network';

/** A transport that answers each request with the next scripted reply and records what it saw. */
function scriptedTransport(replies: Reply[]) {
  const seen: { authorization: string | undefined; tenant: string | undefined; withCredentials?: boolean }[] = [];
  const adapter: AxiosAdapter = async (config: InternalAxiosRequestConfig) => {
    const headers = AxiosHeaders.from(config.headers);
    seen.push({
      authorization: headers.get('Authorization')?.toString(),
      tenant: headers.get('x-tenant-id')?.toString(),
      withCredentials: config.withCredentials,
    });
    const reply = replies.shift() ?? { status: 500 };
    if (reply === 'network') throw new AxiosError('Network Error', AxiosError.ERR_NETWORK, config);
    const response = { data: reply.data ?? {}, status: reply.status, statusText: '', headers: {}, config };
    if (reply.status >= 400) {
      throw new AxiosError('failed', AxiosError.ERR_BAD_REQUEST, config, undefined, response);
    }
    return response;
  };
  return { adapter, seen };
}

function clientWith(replies: Reply[], fresh: string | null, session = { token: 'old' as string | null, tenant: 't1' as string | null }) {
  const transport = scriptedTransport(replies);
  const freshToken = vi.fn(async () => fresh);
  const client = createHttpClient({
    baseURL: 'http://api.test/api/v1',
    accessToken: () => session.token,
    tenantId: () => session.tenant,
    freshToken,
  });
  client.defaults.adapter = transport.adapter;
  return { client, freshToken, seen: transport.seen };
}

describe('HTTP client headers', () => {
  it.each([
    ['token and tenant', { token: 'abc', tenant: 't1' }, 'Bearer abc', 't1'],
    ['tenant only (signed out)', { token: null, tenant: 't1' }, undefined, 't1'],
    ['neither', { token: null, tenant: null }, undefined, undefined],
  ])('%s', async (_case, session, authorization, tenant) => {
    const { client, seen } = clientWith([{ status: 200 }], null, session);
    await client.get('/me');
    expect(seen).toEqual([{ authorization, tenant, withCredentials: true }]);
  });
});

describe('the 401 rule', () => {
  it.each<[string, Reply[], string | null, { outcome: number | 'ok'; requests: number; renewals: number }]>([
    ['success needs no renewal', [{ status: 200 }], 'new', { outcome: 'ok', requests: 1, renewals: 0 }],
    ['401 then success: one renewal, one resend', [{ status: 401 }, { status: 200 }], 'new', { outcome: 'ok', requests: 2, renewals: 1 }],
    ['401 twice: fails without a second renewal', [{ status: 401 }, { status: 401 }], 'new', { outcome: 401, requests: 2, renewals: 1 }],
    ['401 and no fresh token: fails without resending', [{ status: 401 }], null, { outcome: 401, requests: 1, renewals: 1 }],
    ['403 is passed on untouched', [{ status: 403 }], 'new', { outcome: 403, requests: 1, renewals: 0 }],
    ['401 then 500: the resend decides', [{ status: 401 }, { status: 500 }], 'new', { outcome: 500, requests: 2, renewals: 1 }],
  ])('%s', async (_case, replies, fresh, expected) => {
    const { client, freshToken, seen } = clientWith(replies, fresh);
    const outcome = await client.get('/me').then(
      () => 'ok' as const,
      (error: AxiosError) => error.response?.status,
    );
    expect(outcome).toBe(expected.outcome);
    expect(seen).toHaveLength(expected.requests);
    expect(freshToken).toHaveBeenCalledTimes(expected.renewals);
  });

  it('resends with the fresh token and keeps the tenant', async () => {
    const { client, seen } = clientWith([{ status: 401 }, { status: 200 }], 'fresh');
    await client.post('/reminders', { title: 'x' });
    expect(seen[1]).toEqual({ authorization: 'Bearer fresh', tenant: 't1', withCredentials: true });
  });

  it('lets a network failure through without renewing', async () => {
    const { client, freshToken } = clientWith(['network'], 'new');
    await expect(client.get('/me')).rejects.toMatchObject({ code: AxiosError.ERR_NETWORK });
    expect(freshToken).not.toHaveBeenCalled();
  });
});
