/** What files may be attached, how they are told apart, and how their sizes read. */

export const IMAGE_TYPES = ['image/jpeg', 'image/png', 'image/webp'] as const;
export const DOCUMENT_TYPES = [
  'application/pdf',
  'application/msword',
  'application/vnd.openxmlformats-officedocument.wordprocessingml.document',
  'application/vnd.ms-excel',
  'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
  'application/vnd.ms-powerpoint',
  'application/vnd.openxmlformats-officedocument.presentationml.presentation',
  'text/plain',
  'text/csv',
] as const;
export const ARCHIVE_TYPES = ['application/zip', 'application/x-zip-compressed', 'application/x-7z-compressed', 'application/x-rar-compressed', 'application/gzip'] as const;
/** Audio comes only from the voice recorder, never from the picker. */
export const AUDIO_TYPES = ['audio/mpeg', 'audio/mp4', 'audio/aac', 'audio/wav', 'audio/x-wav', 'audio/ogg', 'audio/webm'] as const;

export const PICKER_TYPES: readonly string[] = [...IMAGE_TYPES, ...DOCUMENT_TYPES, ...ARCHIVE_TYPES];
export const ACCEPTED_TYPES: readonly string[] = [...PICKER_TYPES, ...AUDIO_TYPES];
/** The file picker's filter. */
export const PICKER_ACCEPT = PICKER_TYPES.join(',');

export const BLOCKED_EXTENSIONS: ReadonlySet<string> = new Set([
  'exe', 'bat', 'cmd', 'com', 'msi', 'scr', 'ps1', 'psm1', 'js', 'mjs', 'cjs', 'sh', 'bash', 'zsh', 'py', 'rb', 'pl',
  'php', 'jar', 'vbs', 'vbe', 'wsf', 'wsh', 'dll', 'so', 'dylib', 'app', 'deb', 'rpm', 'apk', 'iso', 'lnk', 'reg', 'hta',
]);

/** 25 MiB: the largest file other than an image (images are shrunk before upload). */
export const MAX_FILE_BYTES = 25 * 1_048_576;

export type DisplayKind = 'image' | 'audio' | 'pdf' | 'document';

export function normaliseMime(type: string | null | undefined): string {
  return (type ?? '').split(';')[0]!.trim().toLowerCase();
}

export function displayKind(type: string | null | undefined): DisplayKind {
  const mime = normaliseMime(type);
  if (mime.startsWith('image/')) return 'image';
  if (mime.startsWith('audio/')) return 'audio';
  return mime === 'application/pdf' ? 'pdf' : 'document';
}

/** The text after the last dot of the base name; none for ".bashrc" or a name without a dot. */
export function extensionOf(name: string): string {
  const base = name.toLowerCase().split(/[/\\]/).pop() ?? '';
  const dot = base.lastIndexOf('.');
  return dot > 0 ? base.slice(dot + 1) : '';
}

const knownSizes = new WeakMap<object, number>();

/**
 * A picked file's size, asked of the browser once. For a file on disk every read of `size` is a
 * blocking call to the browser process; a batch of twenty read at every render stalls the screen.
 */
export function sizeOf(file: { readonly size: number }): number {
  let size = knownSizes.get(file);
  if (size === undefined) {
    size = file.size;
    knownSizes.set(file, size);
  }
  return size;
}

export type BatchProblem = { key: 'notes.errors.blocked' | 'notes.errors.type'; params: { name: string } } | { key: 'notes.errors.size'; params: { name: string; mb: number } };

/**
 * Checks a picked or dropped batch, one rule at a time over the whole batch: a blocked file is
 * named even when an unaccepted one comes before it. Nothing of a refused batch is added.
 */
export function batchProblem(files: readonly Pick<File, 'name' | 'type' | 'size'>[]): BatchProblem | null {
  const blocked = files.find((file) => BLOCKED_EXTENSIONS.has(extensionOf(file.name)));
  if (blocked) return { key: 'notes.errors.blocked', params: { name: blocked.name } };
  const unaccepted = files.find((file) => !PICKER_TYPES.includes(normaliseMime(file.type)));
  if (unaccepted) return { key: 'notes.errors.type', params: { name: unaccepted.name } };
  const large = files.find((file) => displayKind(file.type) !== 'image' && sizeOf(file) > MAX_FILE_BYTES);
  if (large) return { key: 'notes.errors.size', params: { name: large.name, mb: MAX_FILE_BYTES / 1_048_576 } };
  return null;
}

const VOICE_NOTE = /^voice-note-(\d{10,})\.(webm|ogg|mp3|m4a|wav|aac)$/i;

/** The instant a voice note was recorded, from its name; null for any other file. */
export function voiceNoteInstant(name: string): number | null {
  const match = VOICE_NOTE.exec(name);
  return match ? Number(match[1]) : null;
}

const trimmed = (value: number, decimals: number) => value.toFixed(decimals);

/** 1024-based sizes: "1023 B", "1.5 KB", "12.3 MB", "1.25 GB". */
export function formatBytes(bytes: number): string {
  const value = Number.isFinite(bytes) && bytes > 0 ? bytes : 0;
  if (value < 1024) return `${Math.round(value)} B`;
  if (value < 1_048_576) return `${trimmed(value / 1024, 1)} KB`;
  if (value < 1_073_741_824) return `${trimmed(value / 1_048_576, 1)} MB`;
  return `${trimmed(value / 1_073_741_824, 2)} GB`;
}

/** Amounts given in MB: "∞" when unlimited, whole or one-decimal GB from 1024 MB. */
export function formatMegabytes(megabytes: number): string {
  if (megabytes < 0) return '∞';
  if (megabytes < 1024) return `${megabytes} MB`;
  const gigabytes = megabytes / 1024;
  return `${Number.isInteger(gigabytes) ? gigabytes : gigabytes.toFixed(1)} GB`;
}
