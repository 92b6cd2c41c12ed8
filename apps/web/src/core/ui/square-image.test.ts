import { afterEach, describe, expect, it, vi } from 'vitest';
import { coverSquare, prepareSquareImage, SquareImageError } from './square-image';

describe('covering the square', () => {
  it.each([
    [512, 512, { scale: 0.5, x: 0, y: 0, width: 256, height: 256 }],
    [1024, 512, { scale: 0.5, x: -128, y: 0, width: 512, height: 256 }],
    [100, 400, { scale: 2.56, x: 0, y: -384, width: 256, height: 1024 }],
    [128, 64, { scale: 4, x: -128, y: 0, width: 512, height: 256 }],
  ])('%d × %d is drawn at %o', (width, height, expected) => {
    const place = coverSquare(width, height);
    expect(place).toEqual({ ...expected, y: expect.closeTo(expected.y, 6), scale: expect.closeTo(expected.scale, 6) });
  });
});

/** An image stand-in: jsdom neither decodes pictures nor draws on canvases. */
function stubImage(outcome: { width: number; height: number } | 'error') {
  class FakeImage {
    onload: (() => void) | null = null;
    onerror: (() => void) | null = null;
    naturalWidth = outcome === 'error' ? 0 : outcome.width;
    naturalHeight = outcome === 'error' ? 0 : outcome.height;
    set src(_value: string) {
      queueMicrotask(() => (outcome === 'error' ? this.onerror?.() : this.onload?.()));
    }
  }
  vi.stubGlobal('Image', FakeImage);
}

const picture = () => new File([new Uint8Array([1, 2, 3])], 'me.png', { type: 'image/png' });

async function failure(promise: Promise<unknown>) {
  const error = await promise.then(
    () => null,
    (reason: unknown) => reason,
  );
  return error instanceof SquareImageError ? error.reason : error;
}

describe('preparing a square image', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
  });

  it('draws the picture centred over a 256 × 256 canvas and encodes a JPEG at 0.82', async () => {
    stubImage({ width: 800, height: 400 });
    const drawImage = vi.fn();
    vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue({ drawImage } as unknown as CanvasRenderingContext2D);
    const toDataURL = vi.spyOn(HTMLCanvasElement.prototype, 'toDataURL').mockReturnValue('data:image/jpeg;base64,AAAA');

    await expect(prepareSquareImage(picture())).resolves.toBe('data:image/jpeg;base64,AAAA');
    expect(drawImage).toHaveBeenCalledWith(expect.anything(), -128, 0, 512, 256);
    expect(toDataURL).toHaveBeenCalledWith('image/jpeg', 0.82);
    const canvas = toDataURL.mock.contexts[0] as HTMLCanvasElement;
    expect([canvas.width, canvas.height]).toEqual([256, 256]);
  });

  it('reports a picture that cannot be decoded', async () => {
    stubImage('error');
    expect(await failure(prepareSquareImage(picture()))).toBe('decode failed');
  });

  it('reports a file that cannot be read', async () => {
    stubImage({ width: 10, height: 10 });
    vi.spyOn(FileReader.prototype, 'readAsDataURL').mockImplementation(function (this: FileReader) {
      queueMicrotask(() => this.onerror?.(new ProgressEvent('error') as ProgressEvent<FileReader>));
    });
    expect(await failure(prepareSquareImage(picture()))).toBe('read failed');
  });

  it('reports a platform without a 2D canvas', async () => {
    stubImage({ width: 10, height: 10 });
    vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(null);
    expect(await failure(prepareSquareImage(picture()))).toBe('canvas unsupported');
  });
});
