import type { Page } from '@playwright/test';
import { demoUsers, expect, signInWithCookie, test, type Api, type ApiSession } from './fixtures';

test.describe.configure({ timeout: 60_000 });

const column = (page: Page, name: string) => page.getByRole('region', { name, exact: true });

async function createTask(api: Api, session: ApiSession, title: string) {
  const created = await api.call<{ publicId: string }>('POST', '/tasks', { session, body: { title, timezone: 'Europe/Madrid' } });
  expect(created.status, JSON.stringify(created.body)).toBeLessThan(300);
}

async function statusOf(api: Api, session: ApiSession, title: string) {
  const mine = await api.call<{ title: string; status: string }[]>('GET', '/tasks/mine?limit=100', { session });
  return mine.body.data!.find((task) => task.title === title)?.status;
}

async function moveRightByKeyboard(page: Page, title: string) {
  const handle = page.getByRole('button', { name: `Mover ${title}` });
  await handle.focus();
  await page.keyboard.press('Space');
  await expect(page.locator('[role=status][aria-live]')).toContainText(`Has cogido ${title}.`);
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('Space');
}

test('a card moved to another status by keyboard alone is saved and survives a reload', async ({ page, api, demoPassword }) => {
  const session = await api.signIn(demoUsers.member);
  await createTask(api, session, 'Pedir presupuesto de imprenta');
  await signInWithCookie(page, demoUsers.member, demoPassword);
  await page.goto('/__e2e/board');
  await expect(column(page, 'Por hacer').getByRole('listitem', { name: 'Pedir presupuesto de imprenta' })).toBeVisible();

  await moveRightByKeyboard(page, 'Pedir presupuesto de imprenta');
  await expect(column(page, 'En progreso').getByRole('listitem', { name: 'Pedir presupuesto de imprenta' })).toBeVisible();
  await expect.poll(() => statusOf(api, session, 'Pedir presupuesto de imprenta')).toBe('in_progress');
  await page.reload();
  await expect(column(page, 'En progreso').getByRole('listitem', { name: 'Pedir presupuesto de imprenta' })).toBeVisible();
});

test('a move the service refuses goes back to where it was', async ({ page, api, demoPassword }) => {
  const session = await api.signIn(demoUsers.member);
  await createTask(api, session, 'Renovar el dominio web');
  await signInWithCookie(page, demoUsers.member, demoPassword);
  await page.goto('/__e2e/board');
  await expect(column(page, 'Por hacer').getByRole('listitem', { name: 'Renovar el dominio web' })).toBeVisible();
  await page.route(/\/api\/v1\/tasks\/[^/]+\/reorder$/, (route) =>
    route.fulfill({ status: 409, contentType: 'application/json', body: JSON.stringify({ message: 'Conflict', errorCode: 'CONFLICT' }) }),
  );

  const attempted = page.waitForRequest(/\/api\/v1\/tasks\/[^/]+\/reorder$/);
  await moveRightByKeyboard(page, 'Renovar el dominio web');
  expect((await attempted).postDataJSON()).toMatchObject({ status: 'in_progress' });
  await expect(column(page, 'Por hacer').getByRole('listitem', { name: 'Renovar el dominio web' })).toBeVisible();
  expect(await statusOf(api, session, 'Renovar el dominio web')).toBe('todo');
});
