import { apiBaseUrl, defaultTenantId } from '../config';
import { postAuthMessage } from '../session/authChannel';
import { createFreshToken, tokenReplaced, withRenewalLock, type RenewalOutcome } from '../session/freshToken';
import { clearSession, sessionStore, setSession } from '../session/sessionStore';
import { readRememberedTenant } from '../session/rememberedTenant';
import type { Session } from '../session/types';
import { isUnauthorised } from './errors';
import { createHttpClient, withAuthHeaders } from './httpClient';
import { send } from './transport';

function tenantId(): string | null {
  return sessionStore.getState().tenantPublicId || readRememberedTenant() || defaultTenantId;
}

function accessToken(): string | null {
  return sessionStore.getState().accessToken;
}

/** Renewal sent past the HTTP client: the cookie alone identifies the session here. */
async function plainRenew(): Promise<RenewalOutcome> {
  try {
    const response = await send<{ data?: Partial<Session> }>({ method: 'POST', url: `${apiBaseUrl}/auth/refresh-token`, body: {} });
    const session = response.data?.data;
    return session?.accessToken ? { kind: 'renewed', session: session as Session } : { kind: 'no-token' };
  } catch (error) {
    return isUnauthorised(error) ? { kind: 'refused' } : { kind: 'failed' };
  }
}

export const freshToken = createFreshToken({
  currentToken: accessToken,
  renew: plainRenew,
  applySession: setSession,
  broadcast: (session) => postAuthMessage({ type: 'session', session }),
  clear: clearSession,
  now: () => Date.now(),
  withLock: withRenewalLock,
  untilReplaced: tokenReplaced(accessToken),
});

export const http = createHttpClient({ baseURL: apiBaseUrl, accessToken, tenantId, freshToken });

/** Session headers for requests that cannot go through the HTTP client (the event stream). */
export function authHeaders<T extends Record<string, string>>(headers: T) {
  return withAuthHeaders(headers, { accessToken, tenantId });
}

/** Every successful answer carries its payload in `data`. */
export async function unwrap<T>(request: Promise<{ data: { data: T } }>): Promise<T> {
  return (await request).data.data;
}
