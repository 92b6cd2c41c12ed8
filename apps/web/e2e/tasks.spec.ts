import type { Page } from '@playwright/test';
import { demoUsers, expect, signInWithCookie, test, type Api, type ApiSession } from './fixtures';

test.use({ timezoneId: 'Europe/Madrid' });

const row = (page: Page, title: string) => page.getByRole('listitem', { name: title, exact: true });
const drawer = (page: Page, title: string) => page.getByRole('complementary', { name: title });

async function createTask(api: Api, session: ApiSession, body: Record<string, unknown>) {
  const created = await api.call<{ publicId: string }>('POST', '/tasks', { session, body: { timezone: 'Europe/Madrid', ...body } });
  expect(created.status, JSON.stringify(created.body)).toBeLessThan(300);
  return created.body.data!.publicId;
}

async function taskOf(api: Api, session: ApiSession, id: string) {
  const answer = await api.call<{ status: string; dueAtUtc: string; title: string }>('GET', `/tasks/${id}`, { session });
  expect(answer.status).toBe(200);
  return answer.body.data!;
}

async function openScreen(page: Page, email: string, demoPassword: string, address = '/tasks') {
  await signInWithCookie(page, email, demoPassword);
  await page.goto(address);
  // Two workers' windows share the display; a window in front gets its animation frames on time.
  await page.bringToFront();
  await expect(page.getByRole('heading', { name: 'Tareas', level: 1 })).toBeVisible();
}

test('a task made from the palette is renamed in place with one request, then archived and brought back', async ({ page, demoPassword }) => {
  await openScreen(page, demoUsers.member, demoPassword);
  await page.keyboard.press('Control+k');
  await page.getByRole('dialog', { name: 'Buscar' }).getByRole('combobox').fill('Nueva tarea');
  await page.keyboard.press('Enter');
  const editor = page.getByRole('dialog', { name: 'Nueva tarea' });
  await editor.getByRole('textbox', { name: 'Título' }).fill('Preparar la auditoría');
  await editor.getByRole('button', { name: 'Guardar' }).click();
  await expect(editor).toBeHidden();

  await row(page, 'Preparar la auditoría').getByRole('button', { name: 'Abrir tarea: Preparar la auditoría' }).click();
  const panel = drawer(page, 'Preparar la auditoría');
  const patches: unknown[] = [];
  page.on('request', (request) => {
    if (request.method() === 'PATCH' && /\/api\/v1\/tasks\/[^/]+$/.test(request.url())) patches.push(request.postDataJSON());
  });
  await panel.getByRole('button', { name: 'Editar título: Preparar la auditoría' }).click();
  await panel.getByRole('textbox', { name: 'Editar título' }).fill('Preparar la auditoría anual');
  await page.keyboard.press('Enter');
  await page.getByRole('heading', { name: 'Tareas', level: 1 }).click();
  await expect(row(page, 'Preparar la auditoría anual')).toBeVisible();
  expect(patches).toEqual([{ title: 'Preparar la auditoría anual' }]);

  const renamed = drawer(page, 'Preparar la auditoría anual');
  await renamed.getByRole('button', { name: 'Más' }).click();
  await page.getByRole('menuitem', { name: 'Archivar' }).click();
  await expect(renamed.getByRole('button', { name: 'Estado: Archivada' })).toBeVisible();
  await renamed.getByRole('button', { name: 'Más' }).click();
  await page.getByRole('menuitem', { name: 'Desarchivar' }).click();
  await expect(renamed.getByRole('button', { name: 'Estado: Por hacer' })).toBeVisible();
});

test('a link opens the 150th task, beyond the loaded page', async ({ page, api, demoPassword }) => {
  const session = await api.signIn(demoUsers.admin);
  let last = '';
  for (let index = 1; index <= 150; index += 1) last = await createTask(api, session, { title: `Partida del inventario ${index}` });
  const single = page.waitForRequest((request) => request.url().endsWith(`/tasks/${last}`));
  await openScreen(page, demoUsers.admin, demoPassword, `/tasks?taskId=${last}`);
  await single;
  await expect(drawer(page, 'Partida del inventario 150')).toBeVisible();
});

test('a member who only holds the task completes it but is offered no change to it', async ({ page, api, demoPassword }) => {
  const owner = await api.signIn(demoUsers.owner);
  const member = await api.signIn(demoUsers.member);
  const id = await createTask(api, owner, { title: 'Firmar el acta de la reunión', assigneeId: member.user.publicId });
  await openScreen(page, demoUsers.member, demoPassword);
  const task = row(page, 'Firmar el acta de la reunión');
  await task.getByRole('button', { name: 'Más: Firmar el acta de la reunión' }).click();
  await expect(page.getByRole('menuitem', { name: 'Editar' })).toHaveCount(0);
  await expect(page.getByRole('menuitem', { name: 'Eliminar' })).toHaveCount(0);
  await page.keyboard.press('Escape');
  await task.getByRole('checkbox', { name: 'Completar: Firmar el acta de la reunión' }).click();
  await expect.poll(async () => (await taskOf(api, member, id)).status).toBe('done');

  await task.getByRole('button', { name: 'Abrir tarea: Firmar el acta de la reunión' }).click();
  const panel = drawer(page, 'Firmar el acta de la reunión');
  await expect(panel.getByRole('button', { name: /^Editar título/ })).toHaveCount(0);
  await expect(panel.getByRole('button', { name: 'Estado: Hecha' })).toBeDisabled();
});

test('two windows see each other’s change after a refresh', async ({ browser, api, baseURL, demoPassword }) => {
  const session = await api.signIn(demoUsers.manager);
  await createTask(api, session, { title: 'Revisar el contrato de limpieza' });
  const [first, second] = await Promise.all([browser.newContext({ baseURL, timezoneId: 'Europe/Madrid' }), browser.newContext({ baseURL, timezoneId: 'Europe/Madrid' })]);
  const [one, two] = await Promise.all([first.newPage(), second.newPage()]);
  await openScreen(one, demoUsers.manager, demoPassword);
  await openScreen(two, demoUsers.manager, demoPassword);
  await one.bringToFront();
  await row(one, 'Revisar el contrato de limpieza').getByRole('checkbox', { name: 'Completar: Revisar el contrato de limpieza' }).click();
  await expect(row(one, 'Revisar el contrato de limpieza').getByRole('checkbox')).toBeChecked();
  await expect(row(two, 'Revisar el contrato de limpieza').getByRole('checkbox')).not.toBeChecked();
  await two.bringToFront();
  await two.getByRole('button', { name: 'Actualizar', exact: true }).click();
  await expect(row(two, 'Revisar el contrato de limpieza').getByRole('checkbox')).toBeChecked();
  await Promise.all([first.close(), second.close()]);
});

test.describe('with the clock three days before the spring change', () => {
  test.use({ serviceArgs: ['--test-clock'] });

  test('a keyboard move from today to later keeps the local time across the change', async ({ page, api, demoPassword }) => {
    const now = '2027-03-25T09:00:00.000Z'; // 10:00 in Madrid; the change is on the 28th
    expect((await api.call('POST', '/test/clock', { body: { nowUtc: now } })).status).toBeLessThan(300);
    await page.clock.setFixedTime(new Date(now));
    const session = await api.signIn(demoUsers.member);
    const id = await createTask(api, session, { title: 'Llamar a la gestoría', dueAtUtc: '2027-03-25T17:30:00.000Z' }); // 18:30 local
    await createTask(api, session, { title: 'Cerrar el trimestre', dueAtUtc: '2027-04-20T08:00:00.000Z' });
    await openScreen(page, demoUsers.member, demoPassword);
    await page.getByRole('button', { name: 'Tablero', exact: true }).click();
    await page.getByRole('combobox', { name: 'Agrupar por' }).click();
    await page.getByRole('option', { name: 'Fecha' }).click();
    await expect(page.getByRole('region', { name: 'Hoy', exact: true }).getByRole('listitem', { name: 'Llamar a la gestoría' })).toBeVisible();

    const announced = page.locator('[id^="DndLiveRegion"]');
    await page.getByRole('button', { name: 'Mover Llamar a la gestoría' }).focus();
    await page.keyboard.press('Space');
    await expect(announced).toContainText('Has cogido Llamar a la gestoría.');
    await page.keyboard.press('ArrowRight');
    // Dropped once the move is announced, as a listener would.
    await expect(announced).toContainText('Llamar a la gestoría irá antes de Cerrar el trimestre.');
    await page.keyboard.press('Space');
    await expect(page.getByRole('region', { name: 'Más adelante', exact: true }).getByRole('listitem', { name: 'Llamar a la gestoría' })).toBeVisible();
    // Seven calendar days on, after the change to summer time: still 18:30 in Madrid.
    await expect.poll(async () => Date.parse((await taskOf(api, session, id)).dueAtUtc)).toBe(Date.parse('2027-04-01T16:30:00Z'));
    await expect(row(page, 'Llamar a la gestoría').getByTestId('due')).toContainText('18:30');
  });
});
