import { demoUsers, expect, signInWithCookie, test } from './fixtures';
import { newReminder, notesOf, openNotes } from './notesSupport';

test.describe.configure({ timeout: 600_000 });

const pdf = Buffer.from('%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj 2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj 3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n');

test('a large photo is stored as a smaller WebP, and a PDF opens in the preview', async ({ page, api, demoPassword }) => {
  const session = await api.signIn(demoUsers.member);
  const id = await newReminder(api, session, 'Revisar la obra');
  await signInWithCookie(page, demoUsers.member, demoPassword);
  await page.goto('/reminders');
  // A 4000 × 3000 photo of noise, the hardest kind to shrink.
  const photo = await page.evaluate(async () => {
    const canvas = document.createElement('canvas');
    canvas.width = 4000;
    canvas.height = 3000;
    const context = canvas.getContext('2d')!;
    const pixels = context.createImageData(4000, 3000);
    for (let at = 0; at < pixels.data.length; at += 4) {
      const shade = (at * 2654435761) >>> 24;
      pixels.data.set([shade, (shade * 7) & 255, (shade * 13) & 255, 255], at);
    }
    context.putImageData(pixels, 0, 0);
    const blob = await new Promise<Blob>((resolve) => canvas.toBlob((made) => resolve(made!), 'image/jpeg', 0.95));
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let text = '';
    for (let at = 0; at < bytes.length; at += 0x8000) text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
    return btoa(text);
  });
  const jpeg = Buffer.from(photo, 'base64');
  expect(jpeg.length).toBeGreaterThan(1_048_576);

  await openNotes(page, id);
  await page.locator('input[type="file"]').first().setInputFiles([
    { name: 'obra.jpg', mimeType: 'image/jpeg', buffer: jpeg },
    { name: 'plano.pdf', mimeType: 'application/pdf', buffer: pdf },
  ]);
  // Shrinking twelve megapixels of noise is the heaviest work of the suite: on a quiet machine it
  // takes a few seconds, beside a second browser on two busy cores several times the usual wait.
  const heavy = { timeout: 180_000 };
  await expect(page.getByTestId('pending-files').getByText(/^obra\.jpg/)).toBeVisible(heavy);
  await page.getByRole('button', { name: 'Enviar' }).click();
  await expect(page.getByTestId('note-card')).toHaveCount(1, heavy);
  await expect(page.getByTestId('pending-files')).toHaveCount(0);

  const [note] = await notesOf(api, session, id);
  const image = note!.attachments.find((file) => file.contentType.startsWith('image/'))!;
  expect(image).toMatchObject({ filename: 'obra.webp', contentType: 'image/webp' });
  expect(image.sizeBytes).toBeLessThan(jpeg.length);

  await page.getByRole('button', { name: 'plano.pdf · Abrir adjunto' }).click();
  const preview = page.locator('iframe[title="plano.pdf"]');
  await expect(preview).toBeVisible(heavy);
  const address = await preview.getAttribute('src');
  const answer = await page.request.get(address!);
  expect(answer.status()).toBe(200);
  expect(answer.headers()['content-type']).toContain('application/pdf');
});

test.describe('with no storage left', () => {
  // One MiB: the demo's own files fit, a larger document does not.
  test.use({ serviceArgs: ['--storage-base-mb', '1'] });

  test('sending a file opens the out-of-storage dialog and registers nothing', async ({ page, api, demoPassword }) => {
    const session = await api.signIn(demoUsers.member);
    const id = await newReminder(api, session, 'Subir el contrato');
    await signInWithCookie(page, demoUsers.member, demoPassword);
    await openNotes(page, id);
    await page.locator('input[type="file"]').first().setInputFiles({ name: 'contrato.pdf', mimeType: 'application/pdf', buffer: Buffer.concat([pdf, Buffer.alloc(1_500_000, 32)]) });
    await page.getByRole('button', { name: 'Enviar' }).click();
    const dialog = page.getByRole('dialog', { name: 'Sin espacio de almacenamiento' });
    await expect(dialog).toBeVisible();
    await expect(dialog.getByText(/^Usado .+ de 1\.0 MB · necesitas .+ más\.$/)).toBeVisible();
    await dialog.getByRole('button', { name: 'Cancelar' }).click();
    // The file waits in the composer for another try.
    await expect(page.getByTestId('pending-files').getByText(/^contrato\.pdf/)).toBeVisible();
    expect(await notesOf(api, session, id)).toEqual([]);
  });
});
