import type { Page } from '@playwright/test';
import { demoUsers, expect, signInWithCookie, test, type Api, type ApiSession } from './fixtures';

async function createTask(api: Api, session: ApiSession, body: Record<string, unknown>): Promise<string> {
  const created = await api.call<{ publicId: string }>('POST', '/tasks', { session, body: { timezone: 'Europe/Madrid', ...body } });
  expect(created.status, JSON.stringify(created.body)).toBeLessThan(300);
  return created.body.data!.publicId;
}

const entry = (page: Page, title: string) => page.getByTestId('inbox-row').filter({ hasText: title });

test.describe('on the night before the spring change in Madrid', () => {
  test.use({ serviceArgs: ['--test-clock'] });

  test('"Tomorrow" snoozes until 09:00 local, 481 minutes away, and "Mark seen" acknowledges', async ({ page, api, demoPassword }) => {
    const now = '2027-03-27T22:59:00.000Z'; // 23:59 in Madrid; clocks go forward at 02:00
    expect((await api.call('POST', '/test/clock', { body: { nowUtc: now } })).status).toBeLessThan(300);
    await page.clock.setFixedTime(new Date(now));
    const session = await api.signIn(demoUsers.member);
    await createTask(api, session, { title: 'Revisar la caldera', dueAtUtc: '2027-03-28T07:00:00.000Z' });
    await createTask(api, session, { title: 'Regar las plantas', dueAtUtc: '2027-03-28T08:00:00.000Z' });

    await signInWithCookie(page, demoUsers.member, demoPassword);
    await page.goto('/inbox');
    await page.getByRole('radio', { name: /Esta semana/ }).click();
    await entry(page, 'Revisar la caldera').getByRole('button', { name: 'Abrir' }).click();
    const snooze = page.waitForRequest((request) => request.url().endsWith('/snooze'));
    await page.getByRole('menuitem', { name: 'Mañana' }).click();
    expect((await snooze).postDataJSON()).toEqual({ minutes: 481 });
    // A snoozed entry leaves the dated buckets until its snooze ends.
    await expect(entry(page, 'Revisar la caldera')).toHaveCount(0);
    await entry(page, 'Regar las plantas').getByRole('button', { name: 'Abrir' }).click();
    await page.getByRole('menuitem', { name: 'Marcar vista' }).click();
    await expect(entry(page, 'Regar las plantas').getByText('Reconocida')).toBeVisible();
    // Under "Total" it stays, snoozed; it is due last, at the end of the list.
    await page.getByRole('radio', { name: /Total/ }).click();
    await page.getByTestId('inbox-list').evaluate((element) => element.scrollTo(0, element.scrollHeight));
    await expect(entry(page, 'Revisar la caldera').getByText('Pospuesta')).toBeVisible();
  });
});

test('120 entries are reached by scrolling, each page asked for once', async ({ page, api, demoPassword }) => {
  const session = await api.signIn(demoUsers.manager);
  const titles = Array.from({ length: 120 }, (_, index) => `Archivar expediente ${String(index + 1).padStart(3, '0')}`);
  for (const title of titles) await createTask(api, session, { title });
  const pages: string[] = [];
  page.on('request', (request) => {
    const address = new URL(request.url());
    if (address.pathname.endsWith('/inbox') && address.searchParams.get('bucket') === 'no_date') pages.push(address.searchParams.get('cursor') ?? 'first');
  });

  await signInWithCookie(page, demoUsers.manager, demoPassword);
  await page.goto('/inbox');
  await page.getByRole('radio', { name: /Sin fecha/ }).click();
  await expect(entry(page, 'Archivar expediente').first()).toBeVisible();
  const list = page.getByTestId('inbox-list');
  const seen = new Set<string>();
  // Bounded by time, not steps: on a busy machine a page may take seconds to come while the list sits at its end.
  for (const deadline = Date.now() + 60_000; Date.now() < deadline && seen.size < titles.length; ) {
    const shown = await page.getByTestId('inbox-row').evaluateAll((rows) => rows.map((row) => row.getAttribute('aria-label') ?? ''));
    shown.filter((title) => title.startsWith('Archivar expediente')).forEach((title) => seen.add(title));
    await list.evaluate((element) => element.scrollBy(0, element.clientHeight * 0.7));
    await page.waitForTimeout(60);
  }
  expect(seen.size).toBe(titles.length);
  // Rows are drawn only near the view, and no cursor was ever fetched twice.
  expect(await page.getByTestId('inbox-row').count()).toBeLessThan(60);
  expect(pages.length).toBeGreaterThanOrEqual(3);
  expect(new Set(pages).size).toBe(pages.length);
});
