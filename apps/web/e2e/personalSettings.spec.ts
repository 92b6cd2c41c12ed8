import * as OTPAuth from 'otpauth';
import { demoUsers, expect, mainMenu, signInWithCookie, test } from './fixtures';

const STEP_MS = 30_000;

test('two-step verification switched on from settings asks for a fresh code at the next sign-in', async ({ page, api, demoPassword }) => {
  const { user } = await api.signIn(demoUsers.admin);
  await signInWithCookie(page, demoUsers.admin, demoPassword);
  await page.goto('/settings?section=security');
  await expect(page.getByText('Desactivada')).toBeVisible();
  await page.getByRole('switch', { name: 'Verificación en dos pasos' }).click();

  const dialog = page.getByRole('dialog', { name: 'Activar verificación en dos pasos' });
  await expect(dialog.getByRole('img', { name: 'Código QR de configuración' })).toBeVisible();
  const secret = (await dialog.getByTestId('mfa-secret').textContent())!.trim();
  const totp = new OTPAuth.TOTP({ secret: OTPAuth.Secret.fromBase32(secret), digits: 6, period: 30 });
  await dialog.getByLabel('Código de 6 dígitos').fill('000000');
  await dialog.getByRole('button', { name: 'Activar' }).click();
  // The service's English refusal reaches a Spanish user in Spanish.
  await expect(dialog.getByText('Código incorrecto.')).toBeVisible();
  await dialog.getByLabel('Código de 6 dígitos').fill(totp.generate());
  await dialog.getByRole('button', { name: 'Activar' }).click();
  await expect(page.getByText('Verificación en dos pasos activada.')).toBeVisible();
  await expect(page.getByText('Activada', { exact: true })).toBeVisible();

  await page.goto('/dashboard');
  await page.getByRole('button', { name: user.name }).click();
  await page.getByRole('menuitem', { name: 'Cerrar sesión' }).click();
  await expect(page).toHaveURL(/\/login$/);
  await page.getByLabel('Correo').fill(demoUsers.admin);
  await page.getByLabel(/^Contraseña/).fill(demoPassword);
  await page.getByRole('button', { name: 'Entrar' }).click();
  await expect(page).toHaveURL(/\/mfa$/);
  // The code that switched it on has been used; the next step's code is a fresh one.
  await page.getByLabel(/^Código de autenticación/).fill(totp.generate({ timestamp: Date.now() + STEP_MS }));
  await page.getByRole('button', { name: 'Verificar' }).click();
  await expect(page).toHaveURL(/\/dashboard$/);
  await expect(mainMenu(page)).toBeVisible();
});

test('the chosen date format shows on the reminders screen', async ({ page, demoPassword }) => {
  await signInWithCookie(page, demoUsers.manager, demoPassword);
  // The title button of the first row carries its meta line: the due date and time.
  const firstDue = async () => {
    await page.goto('/reminders');
    await page.getByRole('button', { name: 'Lista' }).click();
    const row = page.getByRole('main').getByRole('listitem').first();
    await expect(row).toBeVisible();
    return (await row.getByRole('button').nth(1).textContent()) ?? '';
  };
  expect(await firstDue()).not.toMatch(/\d\d-\d\d \d\d:\d\d/);

  await page.goto('/settings?section=general');
  const format = page.getByRole('combobox', { name: 'Formato de fecha' });
  await format.click();
  await page.getByRole('option', { name: 'AAAA-MM-DD' }).click();
  await expect(format).toHaveText('AAAA-MM-DD');
  const after = await firstDue();
  expect(after).toMatch(/\d\d-\d\d \d\d:\d\d/);
  expect(after).not.toContain('/');
});

test('a refused picture is an error and a phone number keeps no trunk prefix', async ({ page, api, demoPassword }) => {
  await signInWithCookie(page, demoUsers.member, demoPassword);
  await page.goto('/settings?section=account');
  await page.locator('input[type="file"]').setInputFiles({ name: 'me.png', mimeType: 'image/png', buffer: Buffer.from('not a picture') });
  await expect(page.getByText('Algo salió mal')).toBeVisible();
  await expect(page.getByText('Foto de perfil actualizada.')).toHaveCount(0);

  await page.getByLabel('País').fill('Reino Unido');
  await page.getByRole('option', { name: /Reino Unido/ }).click();
  await page.getByLabel('Teléfono').fill('07400 123456');
  await expect(page.getByLabel('Teléfono')).toHaveValue('07400123456');
  await page.getByRole('button', { name: 'Guardar' }).click();
  await expect(page.getByText('Perfil actualizado.')).toBeVisible();
  const session = await api.signIn(demoUsers.member);
  expect((await api.call<{ phone: string }>('GET', '/me', { session })).body.data!.phone).toBe('+447400123456');
});
