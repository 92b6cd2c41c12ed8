import axios, { AxiosHeaders, type AxiosError, type AxiosInstance, type InternalAxiosRequestConfig } from 'axios';

export interface HttpClientDeps {
  baseURL: string;
  accessToken(): string | null;
  tenantId(): string | null;
  freshToken(): Promise<string | null>;
}

interface RetriableConfig extends InternalAxiosRequestConfig {
  retried?: boolean;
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
 * The client every API call goes through. Cookies travel with every request because the
 * renewal credential is a cookie of the API's origin. A 401 gets one renewal and one resend;
 * the resend's own 401 is final, so a bad token can never start a renewal loop.
 */
export function createHttpClient(deps: HttpClientDeps): AxiosInstance {
  const client = axios.create({
    baseURL: deps.baseURL,
    withCredentials: true,
    headers: { 'Content-Type': 'application/json', Accept: 'application/json' },
  });

  client.interceptors.request.use((config: RetriableConfig) => {
    if (config.retried) return config;
    const headers = AxiosHeaders.from(config.headers);
    for (const [name, value] of Object.entries(withAuthHeaders({}, deps))) headers.set(name, value);
    config.headers = headers;
    return config;
  });

  client.interceptors.response.use(undefined, async (error: AxiosError) => {
    const config = error.config as RetriableConfig | undefined;
    if (error.response?.status !== 401 || !config || config.retried) throw error;
    config.retried = true;
    const token = await deps.freshToken();
    if (!token) throw error;
    config.headers.set('Authorization', `Bearer ${token}`);
    return client.request(config);
  });

  return client;
}
