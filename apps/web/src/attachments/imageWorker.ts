/// <reference lib="webworker" />
// Re-encodes one image as WebP away from the interface thread. The compressor runs here directly
// (it draws on an OffscreenCanvas inside a worker), so it never starts a worker of its own that
// would fetch its script from outside.
import imageCompression from 'browser-image-compression';

export type ImageJob = { file: File } | { probe: true };
export type ImageAnswer = { blob: Blob } | { error: string } | { webp: boolean };

// The compressor takes every WebKit engine for Safari and then decodes through an <img>, which a
// worker does not have; createImageBitmap, its other path, works in WebKit's workers.
const browser = (imageCompression as unknown as { getBrowserName: { (): string; cachedResult?: string } }).getBrowserName;
if (browser() === 'DESKTOP_SAFARI') browser.cachedResult = 'ETC';

/** Whether this engine can write WebP from a worker at all (some WebKit builds write PNG instead). */
async function canWriteWebp(): Promise<boolean> {
  if (typeof OffscreenCanvas === 'undefined') return false;
  try {
    const canvas = new OffscreenCanvas(1, 1);
    canvas.getContext('2d')?.fillRect(0, 0, 1, 1);
    return (await canvas.convertToBlob({ type: 'image/webp' })).type === 'image/webp';
  } catch {
    return false;
  }
}

self.onmessage = async (event: MessageEvent<ImageJob>) => {
  const job = event.data;
  if ('probe' in job) {
    self.postMessage({ webp: await canWriteWebp() } satisfies ImageAnswer);
    return;
  }
  try {
    const blob = await imageCompression(job.file, { fileType: 'image/webp', maxWidthOrHeight: 1920, maxSizeMB: 1, initialQuality: 0.8, useWebWorker: false });
    self.postMessage({ blob } satisfies ImageAnswer);
  } catch (error) {
    self.postMessage({ error: error instanceof Error ? error.message : String(error) } satisfies ImageAnswer);
  }
};
