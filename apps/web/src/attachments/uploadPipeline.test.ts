import { describe, expect, it, vi } from 'vitest';
import { HttpError } from '../core/api/transport';
import { declaredSize, ImageOptimizationError, isWebp, optimiseImage, webpName } from './optimiseImage';
import { AttachmentUploadError, describeUploadFailure, uploadBatch, type Presign } from './uploadPipeline';

const bytes = (...values: number[]) => new Uint8Array(values);
const text = (value: string) => [...value].map((char) => char.charCodeAt(0));
const u32be = (value: number) => [value >>> 24, (value >>> 16) & 255, (value >>> 8) & 255, value & 255];

const png = (width: number, height: number) => bytes(0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, ...text('IHDR'), ...u32be(width), ...u32be(height), 8, 6, 0, 0, 0);
// A JPEG whose size comes after an application block, as in camera files.
const jpeg = (width: number, height: number) =>
  bytes(0xff, 0xd8, 0xff, 0xe1, 0, 6, 1, 2, 3, 4, 0xff, 0xc0, 0, 17, 8, height >> 8, height & 255, width >> 8, width & 255, 3, 0, 0, 0, 0, 0, 0);
const webpHead = (chunk = 'VP8X') => bytes(...text('RIFF'), 0, 0, 0, 0, ...text('WEBP'), ...text(chunk), 10, 0, 0, 0, 0, 0, 0, 0, 0x7f, 0x07, 0, 0x37, 0x04, 0, 0, 0);

describe('image headers', () => {
  it.each([
    ['a PNG', png(4000, 3000), { width: 4000, height: 3000 }],
    ['a JPEG past its metadata', jpeg(1920, 1080), { width: 1920, height: 1080 }],
    ['an extended WebP', webpHead(), { width: 1920, height: 1080 }],
    ['something else', bytes(1, 2, 3, 4, 5, 6, 7, 8), null],
  ])('%s declares its size', (_case, head, size) => {
    expect(declaredSize(head)).toEqual(size);
  });

  it.each([
    ['photo.jpeg', 'photo.webp'],
    ['.png', '.png.webp'],
    ['  ', 'image.webp'],
    ['scan.2024.PNG', 'scan.2024.webp'],
  ])('%s uploads as %s', (name, result) => {
    expect(webpName(name)).toBe(result);
  });
});

describe('optimising an image', () => {
  const encodedWebp = new Blob([webpHead()], { type: 'image/webp' });
  it('leaves other files and small WebP files as they are', async () => {
    const encode = vi.fn(async () => encodedWebp);
    const encoder = { canEncode: async () => true, encode };
    const pdf = new File(['%PDF'], 'a.pdf', { type: 'application/pdf' });
    const small = new File([webpHead(), new Uint8Array(1_048_576 - webpHead().length)], 'ok.webp', { type: 'image/webp' });
    expect(await optimiseImage(pdf, encoder)).toBe(pdf);
    expect(await optimiseImage(small, encoder)).toBe(small);
    expect(encode).not.toHaveBeenCalled();
  });

  it('re-encodes a WebP one byte over the limit, keeping its time', async () => {
    const encode = vi.fn(async () => encodedWebp);
    const encoder = { canEncode: async () => true, encode };
    const large = new File([webpHead(), new Uint8Array(1_048_577 - webpHead().length)], 'big.webp', { type: 'image/webp', lastModified: 1234 });
    const result = await optimiseImage(large, encoder);
    expect([result.name, result.type, result.lastModified]).toEqual(['big.webp', 'image/webp', 1234]);
    expect(encode).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['an image declaring more pixels than can be decoded safely', new File([png(40000, 40000)], 'bomb.png', { type: 'image/png' }), encodedWebp],
    ['an encoder that gives PNG under a WebP name', new File([png(10, 10)], 'a.png', { type: 'image/png' }), new Blob([png(10, 10)], { type: 'image/webp' })],
    ['an unreadable image', new File([bytes(1, 2, 3)], 'x.jpg', { type: 'image/jpeg' }), encodedWebp],
  ])('refuses %s', async (_case, file, encoded) => {
    await expect(optimiseImage(file, { canEncode: async () => true, encode: async () => encoded })).rejects.toEqual(new ImageOptimizationError(file.name));
  });

  it('sends the picture as it is where the engine cannot write WebP, unless it is too large', async () => {
    const info = vi.spyOn(console, 'info').mockImplementation(() => {});
    const noWebp = { canEncode: async () => false, encode: vi.fn() };
    const photo = new File([png(4000, 3000)], 'foto.png', { type: 'image/png' });
    expect(await optimiseImage(photo, noWebp)).toBe(photo);
    const huge = new File([png(4000, 3000), new Uint8Array(26 * 1_048_576)], 'huge.png', { type: 'image/png' });
    await expect(optimiseImage(huge, noWebp)).rejects.toEqual(new ImageOptimizationError('huge.png'));
    expect(noWebp.encode).not.toHaveBeenCalled();
    info.mockRestore();
  });

  it('checks the bytes, not only the label', async () => {
    expect(await isWebp(new Blob([png(1, 1)], { type: 'image/webp' }))).toBe(false);
    expect(await isWebp(encodedWebp)).toBe(true);
  });
});

describe('uploading a batch', () => {
  const files = [new File(['one'], 'uno.pdf', { type: 'application/pdf' }), new File(['two'], 'dos.txt', { type: '' })];
  const presign: Presign = vi.fn(async ({ filename }) => ({ uploadUrl: `https://storage.example/put/${filename}`, key: `k/${filename}` }));
  const same = async (file: File) => file;

  it('sends each file in turn with one content type and no credentials', async () => {
    const sent: [string, RequestInit][] = [];
    const fetcher = vi.fn(async (url: string | URL | Request, init?: RequestInit) => {
      sent.push([String(url), init!]);
      return new Response(null, { status: 200 });
    }) as unknown as typeof fetch;
    const refs = await uploadBatch(files, presign, { optimise: same, fetch: fetcher });
    expect(refs).toEqual([
      { key: 'k/uno.pdf', filename: 'uno.pdf', contentType: 'application/pdf', sizeBytes: 3 },
      { key: 'k/dos.txt', filename: 'dos.txt', contentType: 'application/octet-stream', sizeBytes: 3 },
    ]);
    expect(sent.map(([url, init]) => [url, init.method, init.headers, init.credentials])).toEqual([
      ['https://storage.example/put/uno.pdf', 'PUT', { 'Content-Type': 'application/pdf' }, 'omit'],
      ['https://storage.example/put/dos.txt', 'PUT', { 'Content-Type': 'application/octet-stream' }, 'omit'],
    ]);
  });

  it('stops at a refusal with its status and the start of the answer, writing nothing to the console', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const fetcher = vi.fn(async () => new Response(`  <Error>${'x'.repeat(400)}</Error>`, { status: 403 })) as unknown as typeof fetch;
    const failure = await uploadBatch(files, presign, { optimise: same, fetch: fetcher }).catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(AttachmentUploadError);
    expect((failure as AttachmentUploadError).status).toBe(403);
    expect((failure as Error).message).toBe(`Attachment upload failed for uno.pdf: <Error>${'x'.repeat(293)}`);
    expect(fetcher).toHaveBeenCalledTimes(1);
    expect(warn).not.toHaveBeenCalled();
    warn.mockRestore();
  });

  it('names the storage origin when the connection itself fails, and warns', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const fetcher = vi.fn(async () => {
      throw new TypeError('Failed to fetch');
    }) as unknown as typeof fetch;
    const failure = (await uploadBatch(files, presign, { optimise: same, fetch: fetcher }).catch((error: unknown) => error)) as AttachmentUploadError;
    expect([failure.status, failure.storageOrigin]).toEqual([null, 'https://storage.example']);
    expect(warn).toHaveBeenCalledWith('[attachments] direct upload failed', expect.objectContaining({ file: 'uno.pdf', storage: 'https://storage.example' }));
    warn.mockRestore();
  });
});

describe('what a failure shows', () => {
  const apiError = (status: number, body: unknown) => new HttpError('failed', { status, data: body, headers: new Headers() } as never);
  it.each([
    ['a full storage, with its figures', apiError(413, { errorCode: 'STORAGE_QUOTA_EXCEEDED', details: { usedBytes: 10, limitBytes: 20, requiredBytes: 5 } }), { kind: 'quota', details: { usedBytes: 10, limitBytes: 20, requiredBytes: 5 } }],
    ['a full storage without figures reads zeros', apiError(413, { errorCode: 'STORAGE_QUOTA_EXCEEDED', details: { usedBytes: 'x' } }), { kind: 'quota', details: { usedBytes: 0, limitBytes: 0, requiredBytes: 0 } }],
    ['an image that could not be optimised', new ImageOptimizationError('foto.png'), { kind: 'message', key: 'notes.errors.optimize', params: { name: 'foto.png' } }],
    ['a refusal by storage', new AttachmentUploadError('a.pdf', 403, null), { kind: 'message', key: 'notes.errors.uploadStatus', params: { name: 'a.pdf', status: 403 } }],
    ['an unreachable storage', new AttachmentUploadError('a.pdf', null, null), { kind: 'message', key: 'notes.errors.upload', params: { name: 'a.pdf' } }],
    ['no answer from the API', new HttpError('offline'), { kind: 'message', key: 'notes.errors.network' }],
    ['the service\'s own words', apiError(400, { message: 'Nota demasiado larga' }), { kind: 'text', text: 'Nota demasiado larga' }],
    ['anything else', new Error('boom'), { kind: 'text', text: 'Algo salió mal' }],
  ])('%s', (_case, error, shown) => {
    expect(describeUploadFailure(error, 'Algo salió mal')).toEqual(shown);
  });

  it('a blocked connection names both origins', () => {
    const shown = describeUploadFailure(new AttachmentUploadError('a.pdf', null, 'https://storage.example'), '');
    expect(shown).toMatchObject({ kind: 'message', key: 'notes.errors.uploadBlocked', params: { name: 'a.pdf', bucket: 'https://storage.example' } });
  });
});
