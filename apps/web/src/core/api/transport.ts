/**
 * The one way the client sends HTTP: JSON in and out, cookies always (the renewal credential is a
 * cookie of the API's origin), and a failure as an `HttpError` that carries the answer when there
 * was one.
 */
export type QueryValue = string | number | boolean | null | undefined;

export interface HttpRequest {
  method: string;
  url: string;
  body?: unknown;
  params?: Record<string, QueryValue>;
  headers?: Record<string, string>;
  signal?: AbortSignal;
  /** `blob` hands a successful answer over as raw bytes (documents); a failure's body is still read as JSON. */
  responseType?: 'json' | 'blob';
}

export interface HttpResponse<T = unknown> {
  status: number;
  data: T;
}

export class HttpError extends Error {
  /** Absent when no HTTP answer came at all (no connection, blocked). */
  readonly response?: HttpResponse;

  constructor(message: string, response?: HttpResponse, options?: ErrorOptions) {
    super(message, options);
    this.name = 'HttpError';
    this.response = response;
  }
}

export type Fetch = (input: string, init: RequestInit) => Promise<Response>;

const JSON_HEADERS = { 'Content-Type': 'application/json', Accept: 'application/json' };

export function addressOf(url: string, params?: Record<string, QueryValue>): string {
  if (!params) return url;
  const query = new URLSearchParams();
  for (const [name, value] of Object.entries(params)) if (value !== undefined && value !== null) query.append(name, String(value));
  const text = query.toString();
  return text ? `${url}${url.includes('?') ? '&' : '?'}${text}` : url;
}

async function bodyOf(response: Response): Promise<unknown> {
  const text = await response.text();
  if (text === '') return {};
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return text;
  }
}

export async function send<T>(request: HttpRequest, fetchImpl: Fetch = (input, init) => fetch(input, init)): Promise<HttpResponse<T>> {
  let response: Response;
  try {
    response = await fetchImpl(addressOf(request.url, request.params), {
      method: request.method,
      credentials: 'include',
      headers: { ...JSON_HEADERS, ...request.headers },
      body: request.body === undefined ? undefined : JSON.stringify(request.body),
      signal: request.signal,
    });
  } catch (error) {
    // A cancelled request stays an abort, so the query library recognises it as its own doing.
    if (request.signal?.aborted) throw error;
    throw new HttpError('Network Error', undefined, { cause: error });
  }
  const raw = request.responseType === 'blob' && response.ok;
  const answer = { status: response.status, data: (raw ? await response.blob() : await bodyOf(response)) as T };
  if (!response.ok) throw new HttpError(`Request failed with status ${response.status}`, answer);
  return answer;
}
