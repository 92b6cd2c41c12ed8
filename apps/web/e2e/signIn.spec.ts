import * as OTPAuth from 'otpauth';
import { demoUsers, expect, mainMenu, Outbox, signInThroughScreen, test } from './fixtures';

test('signing in with a password lands on the dashboard', async ({ page, demoPassword }) => {
  await signInThroughScreen(page, demoUsers.owner, demoPassword);
  await expect(mainMenu(page)).toBeVisible();
});

test('a reload keeps the session through the renewal cookie and sends the remembered tenant', async ({ page, api, demoPassword }) => {
  const { tenantPublicId } = await api.signIn(demoUsers.admin);
  await signInThroughScreen(page, demoUsers.admin, demoPassword);
  const renewal = page.waitForRequest((request) => request.url().endsWith('/api/v1/auth/refresh-token'));
  await page.reload();
  expect((await renewal).headers()['x-tenant-id']).toBe(tenantPublicId);
  await expect(mainMenu(page)).toBeVisible();
  await expect(page).toHaveURL(/\/dashboard$/);
});

for (const [what, email, password] of [
  ['a wrong password', demoUsers.member, 'not-the-password'],
  ['an e-mail without an account', 'nobody@example.com', 'whatever-password'],
] as const) {
  test(`${what} shows the same refusal`, async ({ page }) => {
    await page.goto('/login');
    await page.getByLabel('Correo').fill(email);
    await page.getByLabel(/^Contraseña/).fill(password);
    await page.getByRole('button', { name: 'Entrar' }).click();
    await expect(page.getByRole('alert')).toHaveText('Credenciales incorrectas');
    await expect(page).toHaveURL(/\/login$/);
  });
}

test('an unverified account is offered the verification e-mail again', async ({ page, api, outbox }) => {
  const email = 'new.owner@example.com';
  const password = 'Unverified-1234';
  const signUp = await api.call('POST', '/auth/signup', {
    body: { organization: 'Nueva', name: 'Nueva Dueña', email, password },
  });
  expect(signUp.status).toBeLessThan(300);
  await outbox.latest(email, 'verification');
  const sentBefore = await outbox.count(email, 'verification');

  await page.goto('/login');
  await page.getByLabel('Correo').fill(email);
  await page.getByLabel(/^Contraseña/).fill(password);
  await page.getByRole('button', { name: 'Entrar' }).click();
  await expect(page.getByRole('alert')).toHaveText('Debes verificar tu correo antes de iniciar sesión.');

  await page.getByRole('button', { name: 'Reenviar correo de verificación' }).click();
  await expect(page.getByText('Si la cuenta existe, enviaremos un nuevo enlace de verificación.')).toBeVisible();
  await expect(page.getByRole('button', { name: 'Reenviar correo de verificación' })).toHaveCount(0);
  await expect.poll(() => outbox.count(email, 'verification')).toBe(sentBefore + 1);
});

test('a user with two-factor authentication signs in with a code from the authenticator', async ({ page, api, demoPassword }) => {
  const session = await api.signIn(demoUsers.manager);
  const setup = await api.call<{ secret: string }>('POST', '/auth/mfa/setup', { session, body: {} });
  expect(setup.status).toBe(200);
  const totp = new OTPAuth.TOTP({ secret: OTPAuth.Secret.fromBase32(setup.body.data!.secret), digits: 6, period: 30 });
  expect((await api.call('POST', '/auth/mfa/enable', { session, body: { code: totp.generate() } })).status).toBeLessThan(300);

  await page.goto('/login');
  await page.getByLabel('Correo').fill(demoUsers.manager);
  await page.getByLabel(/^Contraseña/).fill(demoPassword);
  await page.getByRole('button', { name: 'Entrar' }).click();
  await expect(page).toHaveURL(/\/mfa$/);
  await expect(page.getByRole('heading', { name: 'Verificación en dos pasos' })).toBeVisible();

  const codeField = page.getByLabel(/^Código de autenticación/);
  await expect(codeField).toBeFocused();
  await codeField.fill('12ab34-5678');
  await expect(codeField).toHaveValue('123456');
  // The code that switched it on has been used; the next step's code is a fresh one.
  await codeField.fill(totp.generate({ timestamp: Date.now() + 30_000 }));
  await page.getByRole('button', { name: 'Verificar' }).click();
  await expect(page).toHaveURL(/\/dashboard$/);
});

test('the e-mailed sign-in link signs the user in', async ({ page, outbox }) => {
  await page.goto('/login');
  const forgot = page.getByRole('button', { name: '¿Olvidaste tu contraseña?' });
  await expect(forgot).toBeDisabled();
  await page.getByLabel('Correo').fill(demoUsers.member);
  await forgot.click();
  await expect(page.getByText('Si el correo existe, recibirás un enlace de acceso.')).toBeVisible();

  const mail = await outbox.latest(demoUsers.member, 'magic_link');
  await page.goto(Outbox.pathOf(mail));
  await expect(page).toHaveURL(/\/dashboard$/);
  await expect(mainMenu(page)).toBeVisible();
});

test('a used or unknown sign-in link is refused', async ({ page }) => {
  await page.goto('/auth/magic-link?token=not-a-real-token');
  await expect(page.getByRole('alert')).toHaveText('Enlace inválido o caducado');
  await page.goto('/auth/magic-link');
  await expect(page.getByRole('alert')).toHaveText('Falta el token');
});
