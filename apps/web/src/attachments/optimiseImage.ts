import { MAX_FILE_BYTES } from './fileRules';
import type { ImageAnswer, ImageJob } from './imageWorker';

/** The image could not be made into a small WebP; the user is asked for another file. */
export class ImageOptimizationError extends Error {
  constructor(readonly fileName: string) {
    super(`Could not optimize image attachment: ${fileName}`);
    this.name = 'ImageOptimizationError';
  }
}

/** WebP files up to this size are sent as they are. */
export const WEBP_PASS_BYTES = 1_048_576;
/** Decoding more pixels than this could exhaust memory (a small file can declare a huge image). */
export const MAX_IMAGE_PIXELS = 50_000_000;
/** Enough of the file to reach the dimensions past a large metadata block. */
const HEADER_BYTES = 256 * 1024;

const ascii = (bytes: Uint8Array, at: number, length: number) => String.fromCharCode(...bytes.subarray(at, at + length));

/** The dimensions an image declares in its header (PNG, JPEG, WebP), read without decoding it. */
export function declaredSize(bytes: Uint8Array): { width: number; height: number } | null {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  if (bytes.length >= 24 && view.getUint32(0) === 0x89504e47 && ascii(bytes, 12, 4) === 'IHDR') {
    return { width: view.getUint32(16), height: view.getUint32(20) };
  }
  if (bytes.length >= 30 && ascii(bytes, 0, 4) === 'RIFF' && ascii(bytes, 8, 4) === 'WEBP') {
    const chunk = ascii(bytes, 12, 4);
    if (chunk === 'VP8X') {
      const read24 = (at: number) => bytes[at]! | (bytes[at + 1]! << 8) | (bytes[at + 2]! << 16);
      return { width: read24(24) + 1, height: read24(27) + 1 };
    }
    if (chunk === 'VP8 ') return { width: view.getUint16(26, true) & 0x3fff, height: view.getUint16(28, true) & 0x3fff };
    if (chunk === 'VP8L') {
      const [b0, b1, b2, b3] = [bytes[21]!, bytes[22]!, bytes[23]!, bytes[24]!];
      return { width: 1 + (b0 | ((b1 & 0x3f) << 8)), height: 1 + ((b1 >> 6) | (b2 << 2) | ((b3 & 0x0f) << 10)) };
    }
    return null;
  }
  if (bytes.length >= 4 && view.getUint16(0) === 0xffd8) {
    let at = 2;
    while (at + 9 < bytes.length) {
      if (bytes[at] !== 0xff) return null;
      const marker = bytes[at + 1]!;
      if (marker === 0xff) {
        at += 1;
        continue;
      }
      const length = view.getUint16(at + 2);
      // Start-of-frame markers carry the size; C4, C8 and CC are other tables.
      if (marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc) {
        return { width: view.getUint16(at + 7), height: view.getUint16(at + 5) };
      }
      at += 2 + length;
    }
  }
  return null;
}

/** "photo.jpeg" → "photo.webp", ".png" → ".png.webp", "" → "image.webp". */
export function webpName(name: string): string {
  const base = name.trim() || 'image';
  const dot = base.lastIndexOf('.');
  return `${dot > 0 ? base.slice(0, dot) : base}.webp`;
}

/** Whether the encoder really produced WebP: some engines silently fall back to PNG. */
export async function isWebp(blob: Blob): Promise<boolean> {
  if (blob.type !== 'image/webp') return false;
  const head = new Uint8Array(await blob.slice(0, 12).arrayBuffer());
  return ascii(head, 0, 4) === 'RIFF' && ascii(head, 8, 4) === 'WEBP';
}

/** Encodes images as WebP; `canEncode` says whether this engine can write WebP at all. */
export interface ImageEncoder {
  canEncode(): Promise<boolean>;
  encode(file: File): Promise<Blob>;
}

function askWorker(job: ImageJob): Promise<ImageAnswer> {
  return new Promise((resolve, reject) => {
    const worker = new Worker(new URL('./imageWorker.ts', import.meta.url), { type: 'module' });
    worker.onmessage = (event: MessageEvent<ImageAnswer>) => {
      worker.terminate();
      resolve(event.data);
    };
    worker.onerror = (event) => {
      worker.terminate();
      reject(new Error(event.message));
    };
    worker.postMessage(job);
  });
}

let webpWritable: Promise<boolean> | null = null;

/** Each image in a module worker of its own, ended with it; the engine is asked once about WebP. */
export const workerEncoder: ImageEncoder = {
  canEncode: () => (webpWritable ??= askWorker({ probe: true }).then((answer) => 'webp' in answer && answer.webp, () => false)),
  encode: async (file) => {
    const answer = await askWorker({ file });
    if ('blob' in answer) return answer.blob;
    throw new Error('error' in answer ? answer.error : 'no image');
  },
};

/**
 * The file as it is uploaded: images other than small WebP files become a WebP of at most 1920
 * pixels a side and about 1 MiB, keeping their time and taking a ".webp" name. An engine that
 * cannot write WebP sends the picture as it is when it is within the size limit of other files.
 */
export async function optimiseImage(file: File, encoder: ImageEncoder = workerEncoder): Promise<File> {
  if (!file.type.toLowerCase().startsWith('image/')) return file;
  if (file.type.toLowerCase() === 'image/webp' && file.size <= WEBP_PASS_BYTES) return file;
  try {
    const size = declaredSize(new Uint8Array(await file.slice(0, HEADER_BYTES).arrayBuffer()));
    if (!size || size.width * size.height > MAX_IMAGE_PIXELS) throw new Error('image too large to decode');
    if (!(await encoder.canEncode())) {
      if (file.size > MAX_FILE_BYTES) throw new Error('no WebP encoder and too large to send as it is');
      console.info('[attachments] this engine cannot write WebP; sending the image unchanged', file.name);
      return file;
    }
    const blob = await encoder.encode(file);
    if (!(await isWebp(blob))) throw new Error(`encoder gave ${blob.type || 'an unknown type'}`);
    return new File([blob], webpName(file.name), { type: 'image/webp', lastModified: file.lastModified });
  } catch {
    throw new ImageOptimizationError(file.name);
  }
}
