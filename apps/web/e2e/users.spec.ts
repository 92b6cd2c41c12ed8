import type { Browser, Page } from '@playwright/test';
import { demoUsers, expect, mainMenu, Outbox, signInThroughScreen, test } from './fixtures';

const newPassword = 'Nueva-Clave-2026!';

async function openUsersPage(page: Page, email: string, password: string) {
  await signInThroughScreen(page, email, password);
  await page.goto('/admin/users');
  await expect(page.getByRole('heading', { name: 'Usuarios' })).toBeVisible();
}

/** A user's row, found by a text only it holds (the name or the address). */
const row = (page: Page, text: string) => page.getByRole('row').filter({ hasText: text });

/** A browser context of its own: no cookie or stored tenant of the administrator's window. */
async function freshWindow(browser: Browser, baseURL: string): Promise<Page> {
  const context = await browser.newContext({ baseURL, locale: 'es-ES', timezoneId: 'UTC' });
  return context.newPage();
}

test('an invited member joins from the mailed link, works without administration, and is signed out when deactivated', async ({
  page,
  browser,
  service,
  outbox,
  demoPassword,
}) => {
  const email = 'nueva.persona@example.com';
  await openUsersPage(page, demoUsers.admin, demoPassword);
  await page.getByRole('button', { name: 'Añadir usuario' }).click();
  const addDialog = page.getByRole('dialog', { name: 'Añadir usuario' });
  await expect(addDialog.getByRole('radio', { name: 'Invitar por correo' })).toBeChecked();
  await addDialog.getByLabel(/^Correo/).fill(email);
  await expect(addDialog.getByRole('combobox', { name: 'Rol' })).toHaveText('Miembro');
  await addDialog.getByRole('button', { name: 'Añadir' }).click();
  await expect(addDialog).toHaveCount(0);
  const invitation = await outbox.latest(email, 'invitation');

  const joiner = await freshWindow(browser, service.url);
  await joiner.goto(Outbox.pathOf(invitation));
  await expect(joiner.getByText(/^Te invitaron a unirte a /)).toBeVisible();
  await expect(joiner.getByLabel('Correo')).toHaveValue(email);
  await joiner.getByLabel(/^Tu nombre/).fill('Nueva Persona');
  await joiner.getByLabel(/^Contraseña/).fill(newPassword);
  await joiner.getByRole('button', { name: 'Aceptar e ingresar' }).click();
  await expect(joiner).toHaveURL(/\/dashboard$/);

  // A used link is refused like an unknown one.
  const again = await freshWindow(browser, service.url);
  await again.goto(Outbox.pathOf(invitation));
  await expect(again.getByRole('alert')).toHaveText('Invitación inválida o caducada');

  const member = await freshWindow(browser, service.url);
  await signInThroughScreen(member, email, newPassword);
  await expect(mainMenu(member).getByRole('link', { name: 'Recordatorios' })).toBeVisible();
  await expect(member.getByRole('link', { name: 'Administración' })).toHaveCount(0);

  await page.reload();
  const joined = row(page, 'Nueva Persona');
  await expect(joined.getByText('Miembro')).toBeVisible();
  await joined.getByRole('button', { name: 'Desactivar Nueva Persona' }).click();
  const confirm = page.getByRole('alertdialog', { name: 'Desactivar' });
  await expect(confirm).toContainText('¿Desactivar a "Nueva Persona"? No podrá iniciar sesión hasta reactivarlo.');
  await confirm.getByRole('button', { name: 'Confirmar' }).click();
  await expect(confirm).toHaveCount(0);
  await expect(joined.getByText('Inactivo')).toBeVisible();
  await expect(joined.getByRole('button', { name: 'Desactivar Nueva Persona' })).toHaveCount(0);

  // The member's open window learns it at its next request.
  await mainMenu(member).getByRole('link', { name: 'Recordatorios' }).click();
  await expect(member).toHaveURL(/\/login$/);
});

test('refusals are told: a taken address in the add dialog and deactivating oneself', async ({ page, demoPassword }) => {
  await openUsersPage(page, demoUsers.admin, demoPassword);
  const ownerRow = row(page, demoUsers.owner);
  await expect(ownerRow.getByRole('button', { name: /^Editar/ })).toBeVisible();
  await expect(ownerRow.getByRole('button', { name: /^Desactivar/ })).toHaveCount(0);

  await page.getByRole('button', { name: 'Añadir usuario' }).click();
  const addDialog = page.getByRole('dialog', { name: 'Añadir usuario' });
  await addDialog.getByRole('radio', { name: 'Crear con contraseña' }).check();
  const add = addDialog.getByRole('button', { name: 'Añadir' });
  await addDialog.getByLabel(/^Correo/).fill(demoUsers.member);
  await addDialog.getByLabel(/^Nombre/).fill('Copia');
  await expect(add).toBeDisabled();
  await addDialog.getByLabel(/^Contraseña temporal/).fill(newPassword);
  await add.click();
  await expect(addDialog.getByRole('alert')).toHaveText('Ya existe una cuenta con ese correo.');
  await expect(addDialog.getByLabel(/^Correo/)).toHaveValue(demoUsers.member);
  await addDialog.getByRole('button', { name: 'Cancelar' }).click();
  await page.getByRole('button', { name: 'Añadir usuario' }).click();
  await expect(addDialog.getByRole('radio', { name: 'Invitar por correo' })).toBeChecked();
  await expect(addDialog.getByLabel(/^Correo/)).toHaveValue('');
  await addDialog.getByRole('button', { name: 'Cancelar' }).click();

  const ownRow = row(page, demoUsers.admin);
  await ownRow.getByRole('button', { name: /^Desactivar/ }).click();
  await page.getByRole('alertdialog', { name: 'Desactivar' }).getByRole('button', { name: 'Confirmar' }).click();
  await expect(page.getByRole('alertdialog')).toHaveCount(0);
  await expect(page.getByRole('alert')).toHaveText('No puedes desactivar tu propia cuenta.');
  await expect(ownRow.getByText('Activo', { exact: true })).toBeVisible();
});

test('an administrator who renames themselves sees the frame follow; role changes follow the role rule', async ({ page, api, demoPassword }) => {
  await openUsersPage(page, demoUsers.admin, demoPassword);
  const ownRow = row(page, demoUsers.admin);
  await ownRow.getByRole('button', { name: /^Editar/ }).click();
  const editDialog = page.getByRole('dialog');
  await editDialog.getByLabel(/^Nombre/).fill('Admin Renombrada');
  await editDialog.getByRole('button', { name: 'Guardar' }).click();
  await expect(editDialog).toHaveCount(0);
  await expect(page.getByRole('button', { name: 'Admin Renombrada', exact: true })).toBeVisible();

  const managerRow = row(page, demoUsers.manager);
  await managerRow.getByRole('button', { name: /^Editar/ }).click();
  const managerDialog = page.getByRole('dialog');
  await expect(managerDialog.getByRole('checkbox', { name: 'Propietario' })).toHaveCount(0);
  await managerDialog.getByRole('checkbox', { name: 'Miembro' }).check();
  await managerDialog.getByRole('checkbox', { name: 'Administrador' }).check();
  await expect(managerDialog.getByRole('checkbox', { name: 'Gestor' })).not.toBeChecked();
  await expect(managerDialog.getByRole('checkbox', { name: 'Miembro' })).not.toBeChecked();
  await managerDialog.getByRole('button', { name: 'Ver alcance del rol' }).first().click();
  await expect(page.getByRole('dialog', { name: 'Administrador' })).toContainText('Gestiona usuarios, ajustes y roles.');
  await page.keyboard.press('Escape');
  await managerDialog.getByRole('checkbox', { name: 'Administrador' }).uncheck();
  await managerDialog.getByRole('button', { name: 'Guardar' }).click();
  await expect(managerDialog.getByRole('alert')).toBeVisible();
  await managerDialog.getByRole('checkbox', { name: 'Gestor' }).check();
  await managerDialog.getByRole('button', { name: 'Guardar' }).click();
  await expect(managerDialog).toHaveCount(0);

  const admin = await api.signIn(demoUsers.admin);
  const users = await api.call<{ email: string; roles: string[] }[]>('GET', '/users', { session: admin });
  expect(users.body.data!.find((user) => user.email === demoUsers.manager)?.roles).toEqual(['manager']);
});

test('a manager sees the users but no way to change them', async ({ page, demoPassword }) => {
  await openUsersPage(page, demoUsers.manager, demoPassword);
  await expect(row(page, demoUsers.member)).toBeVisible();
  await expect(page.getByRole('columnheader', { name: 'Acciones' })).toHaveCount(0);
  await expect(page.getByRole('button', { name: 'Añadir usuario' })).toHaveCount(0);
  await expect(page.getByRole('button', { name: /^(Editar|Desactivar) / })).toHaveCount(0);
  // The demo's deactivated member is listed too, as inactive.
  await expect(row(page, 'former@example.com').getByText('Inactivo')).toBeVisible();
  await page.getByRole('searchbox', { name: 'Buscar...' }).fill('former');
  await expect(page.getByRole('row').filter({ hasText: '@example.com' })).toHaveCount(1);
});

test.describe('an invitation past its lifetime', () => {
  test.use({ serviceEnv: { VORANDELL_INVITATION_TTL: '0' } });

  test('shows its message instead of the form', async ({ page, api, outbox }) => {
    const email = 'tarde@example.com';
    const admin = await api.signIn(demoUsers.admin);
    const sent = await api.call('POST', '/users/invite', { session: admin, body: { email, role: 'member' } });
    expect(sent.status).toBe(200);
    await page.goto(Outbox.pathOf(await outbox.latest(email, 'invitation')));
    await expect(page.getByRole('alert')).toHaveText('Invitación inválida o caducada');
    await expect(page.getByRole('button', { name: 'Aceptar e ingresar' })).toHaveCount(0);
  });
});

