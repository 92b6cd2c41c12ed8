import { send, type Fetch, type HttpRequest, type HttpResponse, type QueryValue } from './transport';

export interface HttpClientDeps {
  baseURL: string;
  accessToken(): string | null;
  tenantId(): string | null;
  /** A usable token; `refused` names the one the server just turned down, so it is not handed back. */
  freshToken(refused?: string | null): Promise<string | null>;
  /** The network; tests give a scripted one. */
  fetch?: Fetch;
}

export interface RequestOptions {
  params?: Record<string, QueryValue>;
  signal?: AbortSignal;
  headers?: Record<string, string>;
  responseType?: HttpRequest['responseType'];
}

export interface HttpClient {
  get<T = unknown>(url: string, options?: RequestOptions): Promise<HttpResponse<T>>;
  delete<T = unknown>(url: string, options?: RequestOptions): Promise<HttpResponse<T>>;
  post<T = unknown>(url: string, body?: unknown, options?: RequestOptions): Promise<HttpResponse<T>>;
  put<T = unknown>(url: string, body?: unknown, options?: RequestOptions): Promise<HttpResponse<T>>;
  patch<T = unknown>(url: string, body?: unknown, options?: RequestOptions): Promise<HttpResponse<T>>;
}

/** Adds the session's credentials to a header set; also used for requests made outside the client. */
export function withAuthHeaders<T extends Record<string, string>>(
  headers: T,
  deps: Pick<HttpClientDeps, 'accessToken' | 'tenantId'>,
): T & { Authorization?: string; 'x-tenant-id'?: string } {
  const token = deps.accessToken();
  const tenant = deps.tenantId();
  return {
    ...headers,
    ...(token ? { Authorization: `Bearer ${token}` } : {}),
    ...(tenant ? { 'x-tenant-id': tenant } : {}),
  };
}

/**
 * The client every API call goes through. A 401 gets one renewal and one resend; the resend's own
 * 401 is final, so a bad token can never start a renewal loop.
 */
export function createHttpClient(deps: HttpClientDeps): HttpClient {
  async function request<T>(method: string, url: string, body: unknown, options: RequestOptions = {}) {
    const base: HttpRequest = { method, url: `${deps.baseURL}${url}`, body, ...options };
    const sent = deps.accessToken();
    try {
      return await send<T>({ ...base, headers: withAuthHeaders(options.headers ?? {}, { ...deps, accessToken: () => sent }) }, deps.fetch);
    } catch (error) {
      if ((error as { response?: HttpResponse }).response?.status !== 401) throw error;
      // A token the server refused is renewed even while its expiry is still ahead (a revoked session).
      const token = await deps.freshToken(sent);
      if (!token) throw error;
      return send<T>({ ...base, headers: withAuthHeaders(options.headers ?? {}, { ...deps, accessToken: () => token }) }, deps.fetch);
    }
  }
  return {
    get: (url, options) => request('GET', url, undefined, options),
    delete: (url, options) => request('DELETE', url, undefined, options),
    post: (url, body, options) => request('POST', url, body ?? {}, options),
    put: (url, body, options) => request('PUT', url, body ?? {}, options),
    patch: (url, body, options) => request('PATCH', url, body ?? {}, options),
  };
}
