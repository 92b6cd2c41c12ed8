import { normaliseMime } from '../attachments/fileRules';

/** The longest voice note. */
export const VOICE_LIMIT_MS = 300_000;

const EXTENSIONS: Record<string, string> = {
  'audio/webm': 'webm',
  'audio/ogg': 'ogg',
  'audio/mp4': 'm4a',
  'audio/aac': 'aac',
  'audio/mpeg': 'mp3',
  'audio/wav': 'wav',
  'audio/x-wav': 'wav',
};

/** The file extension of a recorded type; none for a type storage does not accept. */
export function recordingExtension(type: string): string | null {
  return EXTENSIONS[normaliseMime(type)] ?? null;
}

/**
 * The recording as a file named for its end instant, in the type the recorder really produced
 * (an engine that cannot record WebM records MP4, which must not be labelled WebM). Nothing when
 * no sound arrived or the type is not one storage takes.
 */
export function recordedFile(chunks: readonly Blob[], recorderType: string, endMs: number): File | null {
  const type = normaliseMime(recorderType) || 'audio/webm';
  const extension = recordingExtension(type);
  const parts = chunks.filter((chunk) => chunk.size > 0);
  if (!extension || parts.length === 0) return null;
  return new File(parts, `voice-note-${endMs}.${extension}`, { type, lastModified: endMs });
}

/** "01:07 / 05:00" for the recording chip. */
export function recordingClock(elapsedMs: number): string {
  const text = (ms: number) => {
    const seconds = Math.max(0, Math.floor(ms / 1000));
    return `${String(Math.floor(seconds / 60)).padStart(2, '0')}:${String(seconds % 60).padStart(2, '0')}`;
  };
  return `${text(Math.min(elapsedMs, VOICE_LIMIT_MS))} / ${text(VOICE_LIMIT_MS)}`;
}
