import { HttpError } from './transport';

/** Failure body the API sends with an error status. */
export interface ApiErrorBody {
  message?: string;
  errorCode?: string;
  details?: unknown;
}

export function isUnauthorised(error: unknown): boolean {
  return error instanceof HttpError && error.response?.status === 401;
}

/** The request got no HTTP answer at all: no connection, aborted or blocked. */
export function isNetworkFailure(error: unknown): boolean {
  return error instanceof HttpError && error.response === undefined;
}

export function httpStatus(error: unknown): number | null {
  return error instanceof HttpError ? (error.response?.status ?? null) : null;
}

export function errorBody(error: unknown): ApiErrorBody | null {
  if (!(error instanceof HttpError)) return null;
  const data: unknown = error.response?.data;
  return data !== null && typeof data === 'object' ? (data as ApiErrorBody) : null;
}

export function errorCode(error: unknown): string | null {
  return errorBody(error)?.errorCode ?? null;
}

export function isQuotaExceeded(error: unknown): boolean {
  return errorCode(error) === 'STORAGE_QUOTA_EXCEEDED';
}

export function serverMessageOr(error: unknown, fallback: string): string {
  const message = errorBody(error)?.message;
  return typeof message === 'string' && message.trim() !== '' ? message : fallback;
}
