import type { Page } from '@playwright/test';
import { demoUsers, expect, signInWithCookie, test, type Api, type ApiSession } from './fixtures';

const row = (page: Page, title: string) => page.getByRole('listitem', { name: title, exact: true });

async function createReminder(api: Api, session: ApiSession, body: Record<string, unknown>) {
  const created = await api.call<{ publicId: string }>('POST', '/reminders', { session, body: { timezone: 'Europe/Madrid', ...body } });
  expect(created.status, JSON.stringify(created.body)).toBeLessThan(300);
  return created.body.data!.publicId;
}

async function openScreen(page: Page, email: string, demoPassword: string, address = '/reminders') {
  await signInWithCookie(page, email, demoPassword);
  await page.goto(address);
  await expect(page.getByRole('heading', { name: 'Recordatorios', level: 1 })).toBeVisible();
}

/** The member's default view is the demo's calendar; these checks read rows of the list. */
const showList = (page: Page) => page.getByRole('group', { name: 'Vistas' }).getByRole('button', { name: 'Lista', exact: true }).click();

async function reminderOf(api: Api, session: ApiSession, id: string) {
  const answer = await api.call<{ dueAtUtc: string; timezone: string; recurrenceRule: string | null; status: string }>('GET', `/reminders/${id}`, { session });
  expect(answer.status).toBe(200);
  return answer.body.data!;
}

async function idOf(api: Api, session: ApiSession, title: string) {
  const mine = await api.call<{ publicId: string; title: string }[]>('GET', `/reminders/mine?limit=100&search=${encodeURIComponent(title)}`, { session });
  return mine.body.data!.find((reminder) => reminder.title === title)!.publicId;
}

test.use({ timezoneId: 'Europe/Madrid' });

test('a weekly reminder moved to Mexico City keeps the time picked in the display zone', async ({ page, api, demoPassword }) => {
  await openScreen(page, demoUsers.member, demoPassword);
  await showList(page);
  await page.getByRole('button', { name: 'Nuevo recordatorio' }).first().click();
  const editor = page.getByRole('dialog', { name: 'Nuevo recordatorio' });
  await editor.getByRole('textbox', { name: 'Título' }).fill('Llamada semanal con la oficina de México');
  await editor.locator('input[type=datetime-local]').fill('2027-02-03T10:00');
  await editor.getByRole('combobox', { name: 'Repetición' }).click();
  await page.getByRole('option', { name: 'Semanal' }).click();
  await editor.getByRole('combobox', { name: 'Más opciones' }).click();
  await page.getByRole('option', { name: 'Organización' }).click();
  await editor.getByRole('combobox', { name: 'Zona horaria' }).fill('Mexico City');
  await page.getByRole('option', { name: /^Mexico City · / }).click();
  await editor.getByRole('button', { name: 'Guardar' }).click();
  await expect(editor).toBeHidden();

  const reminder = row(page, 'Llamada semanal con la oficina de México');
  await expect(reminder.getByTestId('due')).toContainText('10:00');
  const session = await api.signIn(demoUsers.member);
  const saved = await reminderOf(api, session, await idOf(api, session, 'Llamada semanal con la oficina de México'));
  expect(Date.parse(saved.dueAtUtc)).toBe(Date.parse('2027-02-03T09:00:00Z'));
  expect(saved).toMatchObject({ timezone: 'America/Mexico_City', recurrenceRule: expect.stringContaining('FREQ=WEEKLY') });

  // Opened again, the picker reads the reminder's own zone: 03:00 in Mexico City.
  await reminder.getByRole('button', { name: 'Más: Llamada semanal con la oficina de México' }).click();
  await page.getByRole('menuitem', { name: 'Editar' }).click();
  await expect(page.getByRole('dialog', { name: 'Editar recordatorio' }).locator('input[type=datetime-local]')).toHaveValue('2027-02-03T03:00');
});

test('snooze for an hour moves only the due; completing a daily reminder shows its next day', async ({ page, api, demoPassword }) => {
  const session = await api.signIn(demoUsers.manager);
  const snoozed = await createReminder(api, session, { title: 'Confirmar la sala de reuniones', dueAtUtc: '2027-02-01T09:00:00.000Z' });
  await createReminder(api, session, { title: 'Revisar la caja diaria', dueAtUtc: '2027-02-10T17:00:00.000Z', recurrenceRule: 'FREQ=DAILY' });
  await openScreen(page, demoUsers.manager, demoPassword);

  await row(page, 'Confirmar la sala de reuniones').getByText('Confirmar la sala de reuniones').click();
  const detail = page.getByRole('dialog', { name: /Confirmar la sala de reuniones/ });
  const update = page.waitForRequest((request) => request.method() === 'PATCH' && request.url().includes(`/reminders/${snoozed}`));
  await detail.getByRole('button', { name: 'Posponer' }).click();
  await page.getByRole('menuitem', { name: 'En 1 hora' }).click();
  expect((await update).postDataJSON()).toEqual({ dueAtUtc: '2027-02-01T10:00:00.000Z' });
  await expect(detail).toBeHidden();
  await expect(row(page, 'Confirmar la sala de reuniones').getByTestId('due')).toContainText('11:00');

  const daily = row(page, 'Revisar la caja diaria');
  await expect(daily.getByTestId('due')).toContainText('10 feb');
  // The series goes on: the box is ticked only until the next occurrence arrives.
  await daily.getByRole('checkbox', { name: 'Completar: Revisar la caja diaria' }).click();
  await expect(daily.getByTestId('due')).toContainText('11 feb');
  await expect(daily.getByTestId('due')).toContainText('18:00');
});

test('filters by tag and by space narrow the list', async ({ page, api, demoPassword }) => {
  const session = await api.signIn(demoUsers.owner);
  const tag = await api.call<{ publicId: string }>('POST', '/tags', { session, body: { name: 'Hacienda', color: '#6a1b9a' } });
  expect(tag.status).toBeLessThan(300);
  const spaces = await api.call<{ publicId: string; name: string }[]>('GET', '/groups', { session });
  const space = spaces.body.data![0]!;
  await createReminder(api, session, { title: 'Presentar el modelo trimestral', dueAtUtc: '2027-04-20T08:00:00.000Z', tagIds: [tag.body.data!.publicId] });
  await createReminder(api, session, { title: 'Revisar la póliza del local', dueAtUtc: '2027-04-21T08:00:00.000Z', groupId: space.publicId });
  await openScreen(page, demoUsers.owner, demoPassword);
  await expect(row(page, 'Revisar la póliza del local')).toBeVisible();

  await page.getByRole('combobox', { name: 'Etiquetas' }).click();
  await page.getByRole('option', { name: 'Hacienda' }).click();
  await page.keyboard.press('Escape');
  await expect(row(page, 'Presentar el modelo trimestral')).toBeVisible();
  await expect(row(page, 'Revisar la póliza del local')).toBeHidden();

  await page.goto(`/reminders?groupId=${space.publicId}`);
  await expect(row(page, 'Revisar la póliza del local')).toBeVisible();
  await expect(row(page, 'Presentar el modelo trimestral')).toBeHidden();
});

test('a link to a reminder beyond the first page opens its detail and leaves the address', async ({ page, api, demoPassword }) => {
  const session = await api.signIn(demoUsers.admin);
  const target = await createReminder(api, session, { title: 'Renovar el certificado del servidor', dueAtUtc: '2027-01-05T08:00:00.000Z' });
  // Completed, it sorts after every open reminder: past the first hundred.
  expect((await api.call('POST', `/reminders/${target}/complete`, { session, body: {} })).status).toBeLessThan(300);
  for (let index = 1; index <= 100; index += 1) {
    await createReminder(api, session, { title: `Aviso de relleno ${index}`, dueAtUtc: '2027-03-01T08:00:00.000Z' });
  }
  const single = page.waitForRequest((request) => request.url().endsWith(`/reminders/${target}`));
  await openScreen(page, demoUsers.admin, demoPassword, `/reminders?reminderId=${target}&tab=detail`);
  await single;
  await expect(page.getByRole('dialog', { name: /Renovar el certificado del servidor/ })).toBeVisible();
  await expect(page).toHaveURL(/\/reminders$/);
});

test('a refused save keeps the editor open with the service message; every row action works from the keyboard', async ({ page, demoPassword }) => {
  await openScreen(page, demoUsers.member, demoPassword);
  await showList(page);
  await page.getByRole('button', { name: 'Nuevo recordatorio' }).first().click();
  const editor = page.getByRole('dialog', { name: 'Nuevo recordatorio' });
  // Blanks pass the client; the service refuses them.
  await editor.getByRole('textbox', { name: 'Título' }).fill('   ');
  await editor.getByRole('button', { name: 'Guardar' }).click();
  await expect(editor.getByRole('alert')).toContainText(/title/i);
  await expect(editor).toBeVisible();
  await editor.getByRole('button', { name: 'Cancelar' }).click();

  const first = page.getByRole('listitem').first();
  const title = (await first.getAttribute('aria-label'))!;
  await first.getByRole('button', { name: new RegExp(`^${title.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}`) }).focus();
  await page.keyboard.press('Enter');
  const detail = page.getByRole('dialog', { name: new RegExp(title) });
  await expect(detail).toBeVisible();
  await page.keyboard.press('Escape');
  await expect(detail).toBeHidden();
  await first.getByRole('button', { name: `Más: ${title}` }).focus();
  await page.keyboard.press('Enter');
  await expect(page.getByRole('menuitem', { name: 'Notas y adjuntos' })).toBeFocused();
  await page.keyboard.press('ArrowDown');
  await expect(page.getByRole('menuitem', { name: 'Editar' })).toBeFocused();
  await page.keyboard.press('Enter');
  await expect(page.getByRole('dialog', { name: 'Editar recordatorio' })).toBeVisible();
});

test('in English the screen, its counts and the detail speak English', async ({ page, demoPassword }) => {
  await openScreen(page, demoUsers.owner, demoPassword);
  await page.getByRole('button', { name: 'Idioma: ES' }).click();
  await expect(page.getByRole('heading', { name: 'Reminders', level: 1 })).toBeVisible();
  await expect(page.getByRole('textbox', { name: 'Search reminders...' })).toBeVisible();
  await expect(page.getByRole('button', { name: 'New reminder' })).toBeVisible();
  await expect(page.getByText(/^\d+ total · \d+ overdue · \d+ done$/)).toBeVisible();
  const first = page.getByRole('listitem').first();
  const title = (await first.getAttribute('aria-label'))!;
  await first.getByText(title, { exact: true }).click();
  const detail = page.getByRole('dialog', { name: new RegExp(title.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')) });
  await expect(detail.getByRole('tab', { name: 'Detail' })).toBeVisible();
  await expect(detail.getByRole('button', { name: 'Snooze' })).toBeVisible();
  await page.keyboard.press('Escape');
  await expect(detail).toBeHidden();
  // Back to Spanish: the other tests of this file sign in as the same user.
  await page.getByRole('button', { name: 'Language: EN' }).click();
  await expect(page.getByRole('heading', { name: 'Recordatorios', level: 1 })).toBeVisible();
});
