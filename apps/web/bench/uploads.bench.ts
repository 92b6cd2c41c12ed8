import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { demoUsers, expect, signInWithCookie, test } from '../e2e/fixtures';
import { newReminder, openNotes } from '../e2e/notesSupport';
import { longestTask, pageNow, watchMainThread } from './mainThread';

/**
 * Attaching files in Chromium against the local service: a 12-megapixel JPEG optimised in the
 * worker and uploaded, then 20 PDFs of 5 MB uploaded one after another; each with the longest
 * main-thread task meanwhile, and the upload rate beside curl PUTting the same files.
 */
test.describe.configure({ timeout: 600_000 });

const FILES = 20;
const FILE_BYTES = 5 * 1024 * 1024;
const pdf = (index: number) => Buffer.concat([Buffer.from(`%PDF-1.4\n% file ${index}\n`), Buffer.alloc(FILE_BYTES - 24, 32)]).subarray(0, FILE_BYTES);

test('attachments', async ({ page, api, demoPassword, browser }) => {
  await page.addInitScript(watchMainThread);
  const session = await api.signIn(demoUsers.member);
  const id = await newReminder(api, session, 'Fotos de la obra');
  await signInWithCookie(page, demoUsers.member, demoPassword);
  await openNotes(page, id);

  // The photo is drawn in a page of its own: the tens of megabytes of pixels and text it leaves
  // behind would otherwise be collected in the measured page, a pause that is not the product's.
  const studio = await browser.newPage();
  const photo = Buffer.from(
    await studio.evaluate(async () => {
      const canvas = document.createElement('canvas');
      [canvas.width, canvas.height] = [4000, 3000];
      const context = canvas.getContext('2d')!;
      const pixels = context.createImageData(4000, 3000);
      for (let at = 0; at < pixels.data.length; at += 4) {
        const shade = (at * 2654435761) >>> 24;
        pixels.data.set([shade, (shade * 7) & 255, (at >> 9) & 255, 255], at);
      }
      context.putImageData(pixels, 0, 0);
      const blob = await new Promise<Blob>((resolve) => canvas.toBlob((made) => resolve(made!), 'image/jpeg', 0.9));
      const bytes = new Uint8Array(await blob.arrayBuffer());
      let text = '';
      for (let at = 0; at < bytes.length; at += 0x8000) text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
      return btoa(text);
    }),
    'base64',
  );
  await studio.close();

  // Files on disk: the browser is handed paths, as a person picking them would. A buffer would be
  // rebuilt inside the page by the test driver, a long task that is not the product's.
  const folder = mkdtempSync(join(tmpdir(), 'vorandell-upload-bench-'));
  const photoFile = join(folder, 'obra.jpg');
  writeFileSync(photoFile, photo);

  const input = page.locator('input[type="file"]').first();
  const cards = page.getByTestId('note-card');
  let from = await pageNow(page);
  await input.setInputFiles(photoFile);
  await page.getByRole('button', { name: 'Enviar' }).click();
  await expect(cards).toHaveCount(1, { timeout: 120_000 });
  let to = await pageNow(page);
  const photoMs = to - from;
  const photoLongest = await longestTask(page, from, to);

  const files = Array.from({ length: FILES }, (_, index) => {
    const file = join(folder, `informe-${index + 1}.pdf`);
    writeFileSync(file, pdf(index));
    return file;
  });
  from = await pageNow(page);
  await input.setInputFiles(files);
  await page.getByRole('button', { name: 'Enviar' }).click();
  await expect(cards).toHaveCount(2, { timeout: 300_000 });
  to = await pageNow(page);
  const batchMs = to - from;
  const batchLongest = await longestTask(page, from, to);

  // The same files PUT by curl to addresses presigned for the same reminder.
  let curlMs = 0;
  try {
    for (const [index, file] of files.entries()) {
      const presigned = await api.call<{ uploadUrl: string }>('POST', `/reminders/${id}/notes/attachments/presign`, { session, body: { filename: `curl-${index}.pdf`, contentType: 'application/pdf', sizeBytes: FILE_BYTES } });
      expect(presigned.status).toBe(200);
      const started = performance.now();
      const put = spawnSync('curl', ['-s', '-o', '/dev/null', '-w', '%{http_code}', '-X', 'PUT', '-H', 'Content-Type: application/pdf', '--data-binary', `@${file}`, presigned.body.data!.uploadUrl]);
      curlMs += performance.now() - started;
      expect(put.stdout.toString()).toBe('200');
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
  const megabytes = (FILES * FILE_BYTES) / 1_048_576;
  const round = (value: number) => Math.round(value);
  console.log(
    `uploads photo-ms ${round(photoMs)} photo-longest ${round(photoLongest)} batch-ms ${round(batchMs)} batch-longest ${round(batchLongest)} ` +
      `rate ${(megabytes / (batchMs / 1000)).toFixed(1)} curl-rate ${(megabytes / (curlMs / 1000)).toFixed(1)}`,
  );
});
