import { prepareSquareImage } from './square-image';

export type PicturePresign = (contentType: string) => Promise<{ uploadUrl: string; publicUrl: string }>;

function dataUrlBlob(dataUrl: string): Blob {
  const [head, data] = dataUrl.split(',', 2);
  const type = /^data:([^;]+)/.exec(head ?? '')?.[1] ?? 'application/octet-stream';
  const bytes = Uint8Array.from(atob(data ?? ''), (char) => char.charCodeAt(0));
  return new Blob([bytes], { type });
}

/**
 * A chosen picture (an avatar, a logo) as the address to store: decoded and made a 256 × 256 JPEG
 * first, so a file that is not a picture fails here; then uploaded to storage. When storage
 * cannot be used (no upload address, no answer, a refusal) the picture is kept inline instead.
 * Only a failure to read the picture rejects.
 */
export async function uploadPicture(file: Blob, presign: PicturePresign, send: typeof fetch = fetch): Promise<string> {
  const square = await prepareSquareImage(file);
  const blob = dataUrlBlob(square);
  try {
    const { uploadUrl, publicUrl } = await presign(blob.type);
    const answer = await send(uploadUrl, { method: 'PUT', body: blob, headers: { 'Content-Type': blob.type }, credentials: 'omit' });
    return answer.ok ? publicUrl : square;
  } catch {
    return square;
  }
}
