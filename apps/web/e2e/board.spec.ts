import type { Page } from '@playwright/test';
import { demoUsers, expect, signInWithCookie, test, type Api, type ApiSession } from './fixtures';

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
  await expect(page.locator('[id^="DndLiveRegion"]')).toContainText(`Has cogido ${title}.`);
  await page.keyboard.press('ArrowRight');
  // Dropped once the move is announced, as a listener would.
  await expect(page.locator('[id^="DndLiveRegion"]')).not.toContainText(`Has cogido ${title}.`);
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

test('a view grouped by priority is saved, and after a reload it is the one shown', async ({ page, demoPassword }) => {
  // Another user than the other tests', whose remembered view this changes.
  await signInWithCookie(page, demoUsers.manager, demoPassword);
  await page.goto('/__e2e/board');
  await page.getByRole('combobox', { name: 'Agrupar por' }).click();
  await page.getByRole('option', { name: 'Prioridad' }).click();
  await expect(column(page, 'Alta')).toBeVisible();
  await page.getByRole('button', { name: 'Guardar como vista' }).click();
  const dialog = page.getByRole('dialog', { name: 'Guardar vista' });
  await dialog.getByRole('textbox', { name: 'Nombre de la vista' }).fill('Mis prioridades');
  await dialog.getByRole('button', { name: 'Guardar' }).click();
  await expect(page.getByRole('tab', { name: 'Mis prioridades', selected: true })).toBeVisible();

  await page.reload();
  await expect(page.getByRole('tab', { name: 'Mis prioridades', selected: true })).toBeVisible();
  await expect(page.getByRole('combobox', { name: 'Agrupar por' })).toHaveText('Prioridad');
  await expect(column(page, 'Alta')).toBeVisible();
});

test('a tag renamed in the tag manager shows at once on the task rows', async ({ page, api, demoPassword }) => {
  const session = await api.signIn(demoUsers.member);
  const tag = await api.call<{ publicId: string }>('POST', '/tags', { session, body: { name: 'Imprenta', color: '#2e7d32' } });
  expect(tag.status, JSON.stringify(tag.body)).toBeLessThan(300);
  const created = await api.call('POST', '/tasks', { session, body: { title: 'Encargar tarjetas', timezone: 'Europe/Madrid', tagIds: [tag.body.data!.publicId] } });
  expect(created.status, JSON.stringify(created.body)).toBeLessThan(300);

  await signInWithCookie(page, demoUsers.member, demoPassword);
  await page.goto('/__e2e/board');
  const card = column(page, 'Por hacer').getByRole('listitem', { name: 'Encargar tarjetas' });
  await expect(card.getByText('Imprenta', { exact: true })).toBeVisible();
  await page.getByRole('button', { name: 'Gestionar etiquetas' }).click();
  const manager = page.getByRole('dialog');
  await expect(manager).toHaveAccessibleName('Gestionar etiquetas');
  await manager.getByRole('button', { name: 'Editar: Imprenta' }).click();
  await expect(manager).toHaveAccessibleName('Editar etiqueta');
  await manager.getByRole('textbox', { name: 'Nombre' }).fill('Imprenta y papelería');
  await manager.getByRole('button', { name: 'Guardar' }).click();
  await expect(manager.getByRole('button', { name: 'Editar: Imprenta y papelería' })).toBeVisible();
  await manager.getByRole('button', { name: 'Cerrar' }).click();
  await expect(card.getByText('Imprenta y papelería', { exact: true })).toBeVisible();
});
