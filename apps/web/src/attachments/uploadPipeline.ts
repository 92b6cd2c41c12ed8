import { errorBody, isNetworkFailure, isQuotaExceeded, serverMessageOr } from '../core/api/errors';
import { ImageOptimizationError, optimiseImage } from './optimiseImage';

/** A file as it went to storage, ready to be registered with its owner. */
export interface UploadRef {
  key: string;
  filename: string;
  contentType: string;
  sizeBytes: number;
}

export type Presign = (file: { filename: string; contentType: string; sizeBytes: number }) => Promise<{ uploadUrl: string; key: string }>;

/** Storage refused the file or could not be reached. */
export class AttachmentUploadError extends Error {
  constructor(
    readonly fileName: string,
    readonly status: number | null,
    readonly storageOrigin: string | null,
    detail?: string,
  ) {
    super(`Attachment upload failed for ${fileName}${detail ? `: ${detail}` : ''}`);
    this.name = 'AttachmentUploadError';
  }
}

const DETAIL_CHARS = 300;

function originOf(address: string): string | null {
  try {
    return new URL(address).origin;
  } catch {
    return null;
  }
}

const ownOrigin = () => (typeof location !== 'undefined' && location.origin && location.origin !== 'null' ? location.origin : 'unknown');

export interface BatchOptions {
  optimise?: (file: File) => Promise<File>;
  fetch?: typeof fetch;
  /** Called as each file is done, for a progress count. */
  onProgress?: (done: number, total: number) => void;
}

/**
 * Sends a batch straight to storage, one file after another: optimise, presign, PUT. The PUT
 * carries one `Content-Type` and no credentials, since storage must not see the user's session.
 * The first failure ends the batch; files already sent are left for the storage clean-up.
 */
export async function uploadBatch(files: readonly File[], presign: Presign, options: BatchOptions = {}): Promise<UploadRef[]> {
  const optimise = options.optimise ?? ((file: File) => optimiseImage(file));
  const send = options.fetch ?? fetch;
  const uploaded: UploadRef[] = [];
  for (const given of files) {
    const file = await optimise(given);
    const contentType = file.type || 'application/octet-stream';
    const { uploadUrl, key } = await presign({ filename: file.name, contentType, sizeBytes: file.size });
    let answer: Response;
    try {
      answer = await send(uploadUrl, { method: 'PUT', body: file, headers: { 'Content-Type': contentType }, credentials: 'omit' });
    } catch (cause) {
      const storage = originOf(uploadUrl);
      console.warn('[attachments] direct upload failed', { file: file.name, origin: ownOrigin(), storage: storage ?? 'unknown', cause });
      throw new AttachmentUploadError(file.name, null, storage, 'network error');
    }
    if (!answer.ok) {
      const body = (await answer.text().catch(() => '')).trim().slice(0, DETAIL_CHARS);
      throw new AttachmentUploadError(file.name, answer.status, null, body || undefined);
    }
    uploaded.push({ key, filename: file.name, contentType, sizeBytes: file.size });
    options.onProgress?.(uploaded.length, files.length);
  }
  return uploaded;
}

export interface QuotaDetails {
  usedBytes: number;
  limitBytes: number;
  requiredBytes: number;
}

export type UploadFailure =
  | { kind: 'quota'; details: QuotaDetails | null }
  | { kind: 'message'; key: string; params?: Record<string, string | number> }
  | { kind: 'text'; text: string };

function quotaDetails(details: unknown): QuotaDetails | null {
  if (details === null || typeof details !== 'object') return null;
  const number = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);
  const given = details as Record<string, unknown>;
  return { usedBytes: number(given.usedBytes), limitBytes: number(given.limitBytes), requiredBytes: number(given.requiredBytes) };
}

/** What the user is shown for a failed upload or registration, in order of precedence. */
export function describeUploadFailure(error: unknown, fallback: string): UploadFailure {
  if (isQuotaExceeded(error)) return { kind: 'quota', details: quotaDetails(errorBody(error)?.details) };
  if (error instanceof ImageOptimizationError) return { kind: 'message', key: 'notes.errors.optimize', params: { name: error.fileName } };
  if (error instanceof AttachmentUploadError) {
    if (error.status !== null) return { kind: 'message', key: 'notes.errors.uploadStatus', params: { name: error.fileName, status: error.status } };
    if (error.storageOrigin) return { kind: 'message', key: 'notes.errors.uploadBlocked', params: { name: error.fileName, bucket: error.storageOrigin, origin: ownOrigin() } };
    return { kind: 'message', key: 'notes.errors.upload', params: { name: error.fileName } };
  }
  if (isNetworkFailure(error)) return { kind: 'message', key: 'notes.errors.network' };
  return { kind: 'text', text: serverMessageOr(error, fallback) };
}
