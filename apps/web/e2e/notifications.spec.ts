import type { Page } from '@playwright/test';
import { demoUsers, expect, mainMenu, signInWithCookie, test } from './fixtures';
import { MINUTE, openLive, quietInstant, readEverything, reminderNoticedAt5, setClock } from './noticeClock';

// The settable clock makes a notice fall due on cue; a 1 s tick lets the scheduler see the move at once.
test.use({ serviceArgs: ['--test-clock', '--notice-tick', '1'] });

const toast = (page: Page, title: string) => page.getByRole('status', { name: title });
const bell = (page: Page) => page.getByRole('button', { name: 'Notificaciones', exact: true });
const badge = (page: Page) => page.getByTestId('unread-count').locator('.MuiBadge-badge');

async function openWindow(page: Page) {
  await page.goto('/dashboard');
  await expect(mainMenu(page)).toBeVisible();
}

test('a due reminder reaches two windows over one stream, and reading it in one clears the other', async ({ context, page, api, demoPassword }) => {
  const start = quietInstant();
  await setClock(api, start);
  const session = await api.signIn(demoUsers.member);
  await reminderNoticedAt5(api, session, start, 'Llamar al proveedor de fruta');
  await readEverything(api, session);

  let streams = 0;
  context.on('request', (request) => {
    if (new URL(request.url()).pathname.endsWith('/notifications/stream')) streams += 1;
  });
  await signInWithCookie(page, demoUsers.member, demoPassword);
  await openLive(page, '/dashboard');
  const second = await context.newPage();
  await openWindow(second);
  await expect.poll(() => streams).toBe(1);
  for (const window of [page, second]) await expect(badge(window)).toHaveClass(/MuiBadge-invisible/);

  await setClock(api, start + 6 * MINUTE);
  for (const window of [page, second]) {
    await expect(toast(window, 'Llamar al proveedor de fruta')).toBeVisible();
    await expect(badge(window)).toHaveText('1');
    await expect(badge(window)).not.toHaveClass(/MuiBadge-invisible/);
  }

  await toast(page, 'Llamar al proveedor de fruta').getByRole('button', { name: 'Descartar' }).click();
  for (const window of [page, second]) {
    await expect(toast(window, 'Llamar al proveedor de fruta')).toHaveCount(0);
    await expect(badge(window)).toHaveClass(/MuiBadge-invisible/);
  }
  expect(streams).toBe(1);
});

test('the center lists the notice, opens its reminder and marks everything read', async ({ page, api, demoPassword }) => {
  const start = quietInstant() + 60 * MINUTE;
  await setClock(api, start);
  const session = await api.signIn(demoUsers.member);
  const first = await reminderNoticedAt5(api, session, start, 'Revisar el albarán');
  await reminderNoticedAt5(api, session, start, 'Firmar el contrato <b>nuevo</b>');
  await readEverything(api, session);

  await signInWithCookie(page, demoUsers.member, demoPassword);
  await openLive(page, '/dashboard');
  await setClock(api, start + 6 * MINUTE);
  await expect(badge(page)).toHaveText('2');

  await bell(page).click();
  const center = page.getByRole('dialog', { name: 'Notificaciones' });
  // Titles are text: markup in an item's title is shown as typed.
  await expect(center.getByRole('listitem', { name: 'Firmar el contrato <b>nuevo</b>' })).toBeVisible();
  await center.getByRole('listitem', { name: 'Revisar el albarán' }).getByRole('button', { name: 'Revisar el albarán' }).click();
  await expect(page).toHaveURL(new RegExp(`/reminders\\?reminderId=${first}$`));
  await expect(badge(page)).toHaveText('1');
  await expect(toast(page, 'Revisar el albarán')).toHaveCount(0);
  await page.getByRole('dialog', { name: /Revisar el albarán/ }).getByRole('button', { name: 'Cerrar' }).first().click();

  await bell(page).click();
  await center.getByRole('button', { name: 'Marcar todas' }).click();
  await expect(badge(page)).toHaveClass(/MuiBadge-invisible/);
  await expect(center.getByText('Sin notificaciones.')).toBeVisible();
  await expect(toast(page, 'Firmar el contrato <b>nuevo</b>')).toHaveCount(0);
  const unread = await api.call<{ count: number }>('GET', '/notifications/unread-count', { session });
  expect(unread.body.data).toEqual({ count: 0 });
});
