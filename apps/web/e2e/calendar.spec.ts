import type { Page } from '@playwright/test';
import { demoUsers, expect, signInWithCookie, test, type Api, type ApiSession } from './fixtures';

// Wednesday 13 January 2027, 10:00 in Madrid.
const NOW = '2027-01-13T09:00:00.000Z';
test.use({ serviceArgs: ['--test-clock'] });

test.beforeEach(async ({ api, page }) => {
  expect((await api.call('POST', '/test/clock', { body: { nowUtc: NOW } })).status).toBeLessThan(300);
  await page.clock.setFixedTime(new Date(NOW));
});

async function createReminder(api: Api, session: ApiSession, title: string, dueAtUtc: string): Promise<string> {
  const created = await api.call<{ publicId: string }>('POST', '/reminders', { session, body: { title, dueAtUtc, timezone: 'Europe/Madrid' } });
  expect(created.status, JSON.stringify(created.body)).toBeLessThan(300);
  return created.body.data!.publicId;
}

async function openCalendar(page: Page, email: string, password: string) {
  await signInWithCookie(page, email, password);
  await page.goto('/calendar');
  await expect(page.getByTestId('calendar-period')).toHaveText('Enero 2027');
}

test('a reminder dragged from Monday to Thursday in the week keeps 09:30, and the service holds it', async ({ page, api, demoPassword }) => {
  const session = await api.signIn(demoUsers.member);
  const id = await createReminder(api, session, 'Pasar la ITV', '2027-01-11T08:30:00.000Z'); // Monday 09:30 in Madrid
  const reorders: string[] = [];
  page.on('request', (request) => {
    if (request.url().endsWith('/reorder')) reorders.push(request.postData() ?? '');
  });
  await openCalendar(page, demoUsers.member, demoPassword);
  await page.getByRole('button', { name: 'Semana' }).click();
  await expect(page.getByTestId('calendar-period')).toHaveText('11 ene – 17 ene');
  const chip = page.locator('[data-day="2027-01-11"]').getByRole('button', { name: '09:30 Pasar la ITV' });

  // Dropped on its own day, nothing is written.
  await chip.dragTo(page.locator('[data-day="2027-01-11"]'));
  await chip.dragTo(page.locator('[data-day="2027-01-14"]'));
  await expect(page.locator('[data-day="2027-01-14"]').getByRole('button', { name: '09:30 Pasar la ITV' })).toBeVisible();
  expect(reorders).toHaveLength(1);
  const reminder = await api.call<{ dueAtUtc: string }>('GET', `/reminders/${id}`, { session });
  expect(Date.parse(reminder.body.data!.dueAtUtc)).toBe(Date.parse('2027-01-14T08:30:00Z'));
});

test('a month of 150 reminders shows every one of them, loading past the first page', async ({ page, api, demoPassword }) => {
  const session = await api.signIn(demoUsers.manager);
  const hours = ['07', '08', '09', '10', '11'];
  for (let day = 1; day <= 30; day += 1) {
    for (const hour of hours) await createReminder(api, session, `Ronda ${day}-${hour}`, `2027-03-${String(day).padStart(2, '0')}T${hour}:15:00.000Z`);
  }
  // The grid of March starts on Monday the 1st, 00:00 in Madrid.
  const offsets: string[] = [];
  page.on('request', (request) => {
    const address = new URL(request.url());
    if (address.pathname.endsWith('/reminders/mine') && address.searchParams.get('dueFrom') === '2027-02-28T23:00:00.000Z') offsets.push(address.searchParams.get('offset') ?? '0');
  });
  await openCalendar(page, demoUsers.manager, demoPassword);
  await page.getByRole('button', { name: 'Siguiente' }).click();
  await page.getByRole('button', { name: 'Siguiente' }).click();
  await expect(page.getByTestId('calendar-period')).toHaveText('Marzo 2027');
  // March 2027 starts on a Monday, the week's first day: the grid starts with it.
  await expect(page.locator('[role="gridcell"]').first()).toHaveAttribute('data-day', '2027-03-01');
  await expect(page.locator('[data-day="2027-03-30"]').getByText('+2')).toBeVisible();
  for (let day = 1; day <= 30; day += 1) {
    const cell = page.locator(`[data-day="2027-03-${String(day).padStart(2, '0')}"]`);
    await expect(cell.locator('[data-event-id]')).toHaveCount(3);
    await expect(cell.getByText('+2')).toBeVisible();
  }
  expect(offsets).toContain('100');
  // The week of the anchor (the 13th, a month on from the 13th twice) shows every item of a day.
  await page.getByRole('button', { name: 'Semana' }).click();
  await expect(page.locator('[data-day="2027-03-13"] [data-event-id]')).toHaveCount(5);
});

test('weeks start on the organisation\'s first day', async ({ page, api, demoPassword }) => {
  const owner = await api.signIn(demoUsers.owner);
  await openCalendar(page, demoUsers.member, demoPassword);
  await expect(page.getByRole('columnheader').first()).toHaveText('Lun.');
  expect((await api.call('PATCH', '/tenant/settings', { session: owner, body: { weekStartsOn: 0 } })).status).toBeLessThan(300);
  try {
    await page.reload();
    await expect(page.getByRole('columnheader').first()).toHaveText('Dom.');
    await expect(page.locator('[role="gridcell"]').first()).toHaveAttribute('data-day', '2026-12-27');
  } finally {
    await api.call('PATCH', '/tenant/settings', { session: owner, body: { weekStartsOn: 1 } });
  }
});
