/** The side of the square avatars and logos are stored at, and their JPEG quality. */
export const SQUARE_SIZE = 256;
export const SQUARE_QUALITY = 0.82;

export type SquareImageFailure = 'read failed' | 'decode failed' | 'canvas unsupported';

export class SquareImageError extends Error {
  constructor(readonly reason: SquareImageFailure) {
    super(reason);
    this.name = 'SquareImageError';
  }
}

/** Where the image is drawn so that it covers the square, centred: the overflow on one axis is cropped. */
export function coverSquare(width: number, height: number, size = SQUARE_SIZE) {
  const scale = Math.max(size / width, size / height);
  const drawWidth = width * scale;
  const drawHeight = height * scale;
  return { scale, x: (size - drawWidth) / 2, y: (size - drawHeight) / 2, width: drawWidth, height: drawHeight };
}

function readAsDataUrl(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => (typeof reader.result === 'string' ? resolve(reader.result) : reject(new SquareImageError('read failed')));
    reader.onerror = () => reject(new SquareImageError('read failed'));
    reader.readAsDataURL(file);
  });
}

function decode(source: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () =>
      image.naturalWidth > 0 && image.naturalHeight > 0 ? resolve(image) : reject(new SquareImageError('decode failed'));
    image.onerror = () => reject(new SquareImageError('decode failed'));
    image.src = source;
  });
}

/**
 * Turns a chosen picture into a 256 × 256 JPEG data address: scaled to cover
 * the square, centred and cropped. Fails with a `SquareImageError` whose
 * reason is "read failed", "decode failed" or "canvas unsupported".
 */
export async function prepareSquareImage(file: Blob): Promise<string> {
  const image = await decode(await readAsDataUrl(file));
  const canvas = document.createElement('canvas');
  canvas.width = SQUARE_SIZE;
  canvas.height = SQUARE_SIZE;
  let context: CanvasRenderingContext2D | null = null;
  try {
    context = canvas.getContext('2d');
  } catch {
    context = null;
  }
  if (!context) throw new SquareImageError('canvas unsupported');
  const place = coverSquare(image.naturalWidth, image.naturalHeight);
  context.drawImage(image, place.x, place.y, place.width, place.height);
  return canvas.toDataURL('image/jpeg', SQUARE_QUALITY);
}
