import type { Page } from '@playwright/test';
import { demoUsers, expect, mainMenu, Outbox, test } from './fixtures';
import type { OutboxMail } from './localService';

const password = 'Fundadora-2026!';

/** Mails to an existing user carry the links to their mail preferences. */
type MailWithPreferences = OutboxMail & { preferencesLink: string | null; unsubscribeLink: string | null };

const pathOf = (link: string) => {
  const address = new URL(link);
  return `${address.pathname}${address.search}`;
};

async function fillSignUp(page: Page, fields: { organization: string; slug?: string; name: string; email: string }) {
  await page.getByLabel(/^Organización/).fill(fields.organization);
  if (fields.slug !== undefined) await page.getByLabel(/^Identificador/).fill(fields.slug);
  await page.getByLabel(/^Tu nombre/).fill(fields.name);
  await page.getByLabel(/^Correo/).fill(fields.email);
  await page.getByLabel(/^Contraseña/).fill(password);
}

test('a new organisation signs up, verifies from the mailed link and lands on the dashboard', async ({ page, outbox }) => {
  const email = 'fundadora@cafe-nandu.example';
  await page.goto('/signup');
  await expect(page.getByRole('heading', { name: 'Crea tu organización' })).toBeVisible();
  const slug = page.getByLabel(/^Identificador/);
  await expect(page.getByText('Se genera desde el nombre de la organización')).toBeVisible();
  await page.getByLabel(/^Organización/).fill('Café Ñandú & Co.');
  await expect(slug).toHaveValue('cafe-nandu-co');
  await expect(page.getByText('Tu dirección de sistema será cafe-nandu-co@inbound.vorandell.localhost')).toBeVisible();

  await fillSignUp(page, { organization: 'Café Ñandú & Co.', name: 'Fundadora', email });
  await page.getByRole('button', { name: 'Crear organización' }).click();
  await expect(page.getByText(`Enviamos un enlace de verificación a ${email}. Ábrelo para activar tu cuenta.`)).toBeVisible();
  await expect(page.getByRole('button', { name: 'Crear organización' })).toHaveCount(0);

  await page.goto(Outbox.pathOf(await outbox.latest(email, 'verification')));
  await expect(page).toHaveURL(/\/dashboard$/);
  await expect(mainMenu(page)).toBeVisible();
});

test('a used verification link says so and leads to sign-in', async ({ page }) => {
  await page.goto('/verify-email?token=not-a-real-token');
  await expect(page.getByRole('alert')).toHaveText('El enlace es inválido o ha caducado.');
  await page.getByRole('link', { name: 'Ir a iniciar sesión' }).click();
  await expect(page).toHaveURL(/\/login$/);
});

test('the identifier typed by hand is kept as an identifier and no longer follows the name', async ({ page }) => {
  await page.goto('/signup');
  const slug = page.getByLabel(/^Identificador/);
  await page.getByLabel(/^Organización/).fill('Primera');
  await slug.fill('Mi Org');
  await expect(slug).toHaveValue('mi-org');
  await slug.press('ArrowLeft');
  await slug.press('ArrowLeft');
  await slug.press('ArrowLeft');
  // Typed in the middle, the caret stays where the typing is, also across the dash a space makes.
  await slug.pressSequentially('X y');
  await expect(slug).toHaveValue('mi-x-yorg');
  await page.getByLabel(/^Organización/).fill('Otra Cosa');
  await expect(slug).toHaveValue('mi-x-yorg');
});

test('a taken identifier and a taken address are told at their own fields', async ({ page }) => {
  await page.goto('/signup');
  await fillSignUp(page, { organization: 'Reservada', slug: 'postmaster', name: 'Alguien', email: 'alguien@reservada.example' });
  await page.getByRole('button', { name: 'Crear organización' }).click();
  const slugField = page.getByRole('textbox', { name: /^Identificador/ });
  await expect(slugField).toHaveAttribute('aria-invalid', 'true');
  await expect(page.getByText('Ese identificador ya está en uso')).toBeVisible();
  await expect(page.getByRole('textbox', { name: /^Correo/ })).toHaveAttribute('aria-invalid', 'false');

  await page.getByLabel(/^Identificador/).fill('reservada-libre');
  await page.getByLabel(/^Correo/).fill(demoUsers.member);
  await page.getByRole('button', { name: 'Crear organización' }).click();
  await expect(page.getByText('Ya existe una cuenta con ese correo.')).toBeVisible();
  await expect(page.getByRole('textbox', { name: /^Correo/ })).toHaveAttribute('aria-invalid', 'true');
  await expect(page.getByText('Ese identificador ya está en uso')).toHaveCount(0);
});

test('unsubscribing from a mail link works without signing in; the preferences link shows and saves', async ({ page, api, outbox }) => {
  expect((await api.call('POST', '/auth/magic-link/request', { body: { email: demoUsers.member } })).status).toBe(200);
  const mail = (await outbox.latest(demoUsers.member, 'magic_link')) as MailWithPreferences;
  expect(mail.unsubscribeLink).toBeTruthy();

  await page.goto(pathOf(mail.unsubscribeLink!));
  await expect(page.getByRole('heading', { name: 'Suscripción anulada' })).toBeVisible();
  await expect(page.getByText('Ya no recibirás alertas ni resúmenes por correo. Los correos de seguridad siguen activos.')).toBeVisible();
  await expect(mainMenu(page)).toHaveCount(0);

  await page.goto(pathOf(mail.preferencesLink!));
  await expect(page.getByRole('heading', { name: 'Preferencias de correo' })).toBeVisible();
  const alerts = page.getByRole('switch', { name: 'Alertas y resúmenes por correo' });
  const digest = page.getByRole('switch', { name: 'Resumen diario' });
  await expect(alerts).not.toBeChecked();
  await expect(digest).toBeDisabled();
  await alerts.check();
  await digest.check();
  await page.getByRole('combobox', { name: 'Hora del resumen' }).click();
  await page.getByRole('option', { name: '07:00' }).click();
  await page.getByRole('button', { name: 'Guardar cambios' }).click();
  await expect(page.getByText('Preferencias actualizadas.')).toBeVisible();

  await page.reload();
  await expect(alerts).toBeChecked();
  await expect(digest).toBeChecked();
  await expect(page.getByRole('combobox', { name: 'Hora del resumen' })).toHaveText('07:00');
});

test('a preferences link without a token or with an unknown one says so', async ({ page }) => {
  await page.goto('/email-preferences');
  await expect(page.getByRole('alert')).toHaveText('El enlace es inválido o ha caducado.');
  await page.goto('/email-preferences?token=not-a-real-token');
  await expect(page.getByRole('alert')).toHaveText('No se pudieron cargar tus preferencias.');
});
