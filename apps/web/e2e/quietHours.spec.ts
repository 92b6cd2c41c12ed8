import type { Page } from '@playwright/test';
import { demoUsers, expect, signInWithCookie, test } from './fixtures';
import { MINUTE, openLive, quietInstant, readEverything, reminderNoticedAt5, setClock } from './noticeClock';

// The settable clock makes a notice fall due on cue; a 1 s tick lets the scheduler see the move at once.
test.use({ serviceArgs: ['--test-clock', '--notice-tick', '1'] });

/** HH:mm of an instant in a zone. */
function wallClock(instant: number, zone: string): string {
  return new Intl.DateTimeFormat('en-GB', { timeZone: zone, hour: '2-digit', minute: '2-digit', hourCycle: 'h23' }).format(instant);
}

/** Desktop alerts the page raised, recorded by a stand-in for the browser's notifications. */
async function recordDesktopAlerts(page: Page) {
  await page.addInitScript(() => {
    // Kept in the tab's session storage so that alerts survive the page loads of the test.
    const shown = (title: string) => sessionStorage.setItem('shownAlerts', JSON.stringify([...JSON.parse(sessionStorage.getItem('shownAlerts') ?? '[]'), title]));
    class RecordedNotification extends EventTarget {
      static permission = 'granted';
      static requestPermission = async () => 'granted';
      onclick: unknown = null;
      onclose: unknown = null;
      onerror: unknown = null;
      constructor(title: string) {
        super();
        shown(title);
      }
      close() {}
    }
    Object.defineProperty(window, 'Notification', { value: RecordedNotification, configurable: true, writable: true });
  });
}

const shownAlerts = (page: Page) => page.evaluate(() => JSON.parse(sessionStorage.getItem('shownAlerts') ?? '[]') as string[]);
const badge = (page: Page) => page.getByTestId('unread-count').locator('.MuiBadge-badge');

test('a quiet window covering now holds back the desktop alert while the bell still counts the notice', async ({ page, api, demoPassword }) => {
  const start = quietInstant();
  await setClock(api, start);
  const session = await api.signIn(demoUsers.member);
  await readEverything(api, session);
  const zone = (await api.call<{ timezone: string }>('GET', '/me', { session })).body.data!.timezone;

  await recordDesktopAlerts(page);
  await signInWithCookie(page, demoUsers.member, demoPassword);
  await openLive(page, '/dashboard');

  // Without quiet hours the notice is a desktop alert.
  await reminderNoticedAt5(api, session, start, 'Pedir presupuesto de pintura');
  await setClock(api, start + 6 * MINUTE);
  await expect(badge(page)).toHaveText('1');
  await expect.poll(() => shownAlerts(page)).toEqual(['Pedir presupuesto de pintura']);

  // A window from an hour before to an hour after the next notice, in the user's own time.
  // A new page: it must hold the stream before the next notice, or no alert would be a proof of nothing.
  await openLive(page, '/settings?section=notifications');
  await page.getByRole('switch', { name: 'Activar no molestar' }).check();
  await page.getByRole('button', { name: 'Añadir franja' }).click();
  const noticeAt = start + 11 * MINUTE;
  const saved = page.waitForResponse((response) => response.url().endsWith('/me/preferences') && response.request().postData()?.includes(wallClock(noticeAt + 60 * MINUTE, zone)) === true);
  await page.getByLabel('Inicio 1').fill(wallClock(noticeAt - 60 * MINUTE, zone));
  await page.getByLabel('Fin 1').fill(wallClock(noticeAt + 60 * MINUTE, zone));
  expect((await saved).ok()).toBe(true);

  await reminderNoticedAt5(api, session, start + 6 * MINUTE, 'Revisar el contrato de limpieza');
  await setClock(api, noticeAt + MINUTE);
  await expect(badge(page)).toHaveText('2');
  const listed = await api.call<{ title: string; data: { silenced?: boolean } }[]>('GET', '/notifications?unreadOnly=true', { session });
  expect(listed.body.data!.find((notification) => notification.title === 'Revisar el contrato de limpieza')?.data.silenced, JSON.stringify(listed.body)).toBe(true);
  // The page has taken the notice (the bell counts it); give its alert a moment to show were it to.
  await page.waitForTimeout(1000);
  expect(await shownAlerts(page)).toEqual(['Pedir presupuesto de pintura']);
});
