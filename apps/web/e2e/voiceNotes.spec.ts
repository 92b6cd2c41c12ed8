import { demoUsers, expect, signInWithCookie, test } from './fixtures';
import { newReminder, notesOf, openNotes } from './notesSupport';

// Chromium's fake microphone, granted without asking; the whole file runs with it.
test.use({
  launchOptions: {
    executablePath: process.env.VORANDELL_CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream', '--autoplay-policy=no-user-gesture-required'],
  },
});

test('a recorded voice note is sent and plays back', async ({ page, context, api, demoPassword }) => {
  await context.grantPermissions(['microphone']);
  const session = await api.signIn(demoUsers.member);
  const id = await newReminder(api, session, 'Llamar al proveedor');
  await signInWithCookie(page, demoUsers.member, demoPassword);
  await openNotes(page, id);
  await page.getByRole('button', { name: 'Grabar audio' }).click();
  const chip = page.getByTestId('recording-chip');
  // Two seconds or more: the assertion polls once a second and may step over the second itself.
  await expect(chip).toContainText(/00:(0[2-9]|[1-5]\d) \/ 05:00/, { timeout: 10_000 });
  await chip.click();
  await expect(page.getByTestId('pending-files').getByText(/^voice-note-\d{13}\.webm/)).toBeVisible();
  await page.getByRole('button', { name: 'Enviar' }).click();

  const player = page.getByTestId('note-card').getByTestId('voice-player');
  await expect(player).toContainText('Nota de voz');
  await player.getByRole('button', { name: 'Reproducir audio' }).click();
  await expect(player.getByRole('button', { name: 'Pausar audio' })).toBeVisible();
  await expect(player).not.toContainText('00:00 / 00:00');
  const [note] = await notesOf(api, session, id);
  expect(note!.attachments[0]).toMatchObject({ contentType: 'audio/webm' });
  expect(note!.attachments[0]!.sizeBytes).toBeGreaterThan(0);
});
