const LONGEST_SIDE = 320;

/** The logo's size in the PDF: the longer side at most 320 px, never enlarged, each side ≥ 1 px. */
export function logoSize(width: number, height: number): { width: number; height: number } | null {
  if (!(width > 0) || !(height > 0)) return null;
  const scale = Math.min(1, LONGEST_SIDE / Math.max(width, height));
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

async function prepare(url: string): Promise<string | null> {
  if (url.startsWith('data:')) return url;
  const answer = await fetch(url);
  if (!answer.ok) throw new Error('Logo could not be fetched');
  let image: ImageBitmap;
  try {
    image = await createImageBitmap(await answer.blob());
  } catch {
    throw new Error('Logo could not be loaded');
  }
  const size = logoSize(image.width, image.height);
  if (!size) return null;
  const canvas = document.createElement('canvas');
  canvas.width = size.width;
  canvas.height = size.height;
  canvas.getContext('2d')?.drawImage(image, 0, 0, size.width, size.height);
  image.close();
  return canvas.toDataURL('image/png');
}

const prepared = new Map<string, Promise<string | null>>();

/**
 * The organisation's logo as a small PNG data URL, worked out once per address for the life of
 * the page (a failure too: a broken logo is not fetched again for each report). Any failure gives
 * no logo, and the report shows the organisation's initials.
 */
export function reportLogo(url: string | null | undefined): Promise<string | null> {
  if (!url) return Promise.resolve(null);
  let result = prepared.get(url);
  if (!result) {
    result = prepare(url).catch(() => null);
    prepared.set(url, result);
  }
  return result;
}
