import { describe, expect, it, vi } from 'vitest';
import { createHttpClient } from './httpClient';
import { HttpError, type Fetch } from './transport';

type Reply = { status: number; data?: unknown } | 'network';

/** A network that answers each request with the next scripted reply and records what it saw. */
function scriptedTransport(replies: Reply[]) {
  const seen: { authorization: string | undefined; tenant: string | undefined; credentials?: RequestCredentials; address?: string; body?: unknown }[] = [];
  const fetch: Fetch = async (address, init) => {
    const headers = new Headers(init.headers);
    seen.push({
      authorization: headers.get('Authorization') ?? undefined,
      tenant: headers.get('x-tenant-id') ?? undefined,
      credentials: init.credentials,
      address,
      body: init.body,
    });
    const reply = replies.shift() ?? { status: 500 };
    if (reply === 'network') throw new TypeError('Failed to fetch');
    return new Response(reply.data === undefined ? '' : JSON.stringify(reply.data), { status: reply.status });
  };
  return { fetch, seen };
}

function clientWith(replies: Reply[], fresh: string | null, session = { token: 'old' as string | null, tenant: 't1' as string | null }) {
  const transport = scriptedTransport(replies);
  const freshToken = vi.fn(async () => fresh);
  const client = createHttpClient({
    baseURL: 'http://api.test/api/v1',
    accessToken: () => session.token,
    tenantId: () => session.tenant,
    freshToken,
    fetch: transport.fetch,
  });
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
    expect(seen).toMatchObject([{ authorization, tenant, credentials: 'include' }]);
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
      (error: HttpError) => error.response?.status,
    );
    expect(outcome).toBe(expected.outcome);
    expect(seen).toHaveLength(expected.requests);
    expect(freshToken).toHaveBeenCalledTimes(expected.renewals);
  });

  it('names the refused token when it asks for a fresh one, so a revoked but unexpired token is not handed back', async () => {
    const { client, freshToken } = clientWith([{ status: 401 }, { status: 200 }], 'fresh');
    await client.get('/me');
    expect(freshToken).toHaveBeenCalledWith('old');
  });

  it('resends with the fresh token and keeps the tenant', async () => {
    const { client, seen } = clientWith([{ status: 401 }, { status: 200 }], 'fresh');
    await client.post('/reminders', { title: 'x' });
    expect(seen[1]).toMatchObject({ authorization: 'Bearer fresh', tenant: 't1', credentials: 'include' });
    expect(seen[1]!.body).toBe('{"title":"x"}');
  });

  it('lets a network failure through without renewing', async () => {
    const { client, freshToken } = clientWith(['network'], 'new');
    const failure = await client.get('/me').catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(HttpError);
    expect((failure as HttpError).response).toBeUndefined();
    expect(freshToken).not.toHaveBeenCalled();
  });
});

describe('requests and answers', () => {
  it('sends query parameters, leaving out absent ones, and reads the JSON answer', async () => {
    const { client, seen } = clientWith([{ status: 200, data: { data: [1, 2] } }], null);
    const answer = await client.get('/tasks/mine', { params: { limit: 100, search: 'año & más', groupId: undefined, tagIds: null } });
    expect(seen[0]!.address).toBe('http://api.test/api/v1/tasks/mine?limit=100&search=a%C3%B1o+%26+m%C3%A1s');
    expect(answer).toEqual({ status: 200, data: { data: [1, 2] } });
  });

  it('gives a failure the server\'s error body', async () => {
    const { client } = clientWith([{ status: 409, data: { message: 'Taken', errorCode: 'CONFLICT' } }], null);
    const failure = (await client.post('/x', {}).catch((error: unknown) => error)) as HttpError;
    expect(failure.response).toEqual({ status: 409, data: { message: 'Taken', errorCode: 'CONFLICT' } });
  });

  it('hands a document over as raw bytes, reads a refusal of it as JSON, and renews a refused token for it too', async () => {
    const pdf = new Uint8Array([0x25, 0x50, 0x44, 0x46, 0xe2, 0x80]);
    const seen: { accept: string | null; authorization: string | null; idempotency: string | null }[] = [];
    const replies = [
      new Response(JSON.stringify({ message: 'expired', errorCode: 'TOKEN_EXPIRED' }), { status: 401 }),
      new Response(pdf, { status: 200, headers: { 'Content-Type': 'application/pdf' } }),
      new Response(JSON.stringify({ message: 'No receipt', errorCode: 'NOT_FOUND' }), { status: 404 }),
    ];
    const client = createHttpClient({
      baseURL: '',
      accessToken: () => 'old',
      tenantId: () => 't1',
      freshToken: async () => 'fresh',
      fetch: async (_address, init) => {
        const headers = new Headers(init.headers);
        seen.push({ accept: headers.get('Accept'), authorization: headers.get('Authorization'), idempotency: headers.get('Idempotency-Key') });
        return replies.shift()!;
      },
    });
    const options = { responseType: 'blob', headers: { Accept: 'application/pdf', 'Idempotency-Key': 'k1' } } as const;
    const answer = await client.get<Blob>('/doc', options);
    expect(new Uint8Array(await answer.data.arrayBuffer())).toEqual(pdf);
    expect(seen).toEqual([
      { accept: 'application/pdf', authorization: 'Bearer old', idempotency: 'k1' },
      { accept: 'application/pdf', authorization: 'Bearer fresh', idempotency: 'k1' },
    ]);
    const failure = (await client.get('/doc', options).catch((error: unknown) => error)) as HttpError;
    expect(failure.response).toEqual({ status: 404, data: { message: 'No receipt', errorCode: 'NOT_FOUND' } });
  });

  it('leaves a cancelled request an abort, not a network failure', async () => {
    const controller = new AbortController();
    const client = createHttpClient({
      baseURL: '',
      accessToken: () => null,
      tenantId: () => null,
      freshToken: async () => null,
      fetch: (_address, init) =>
        new Promise((_resolve, reject) => init.signal?.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError')))),
    });
    const pending = client.get('/me', { signal: controller.signal }).catch((error: unknown) => error);
    controller.abort();
    expect(await pending).toMatchObject({ name: 'AbortError' });
  });
});
