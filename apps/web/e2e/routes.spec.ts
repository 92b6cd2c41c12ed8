import { demoUsers, expect, mainMenu, signInThroughScreen, signInWithCookie, test } from './fixtures';

test('a signed-out visit to a signed-in screen goes to sign-in, and signing in lands on the dashboard', async ({ page, demoPassword }) => {
  await page.goto('/tasks');
  await expect(page).toHaveURL(/\/login$/);
  await signInThroughScreen(page, demoUsers.member, demoPassword);
});

test('an unknown path leads to sign-in when signed out and to the dashboard when signed in', async ({ page, demoPassword }) => {
  await page.goto('/no/such/place');
  await expect(page).toHaveURL(/\/login$/);
  await signInThroughScreen(page, demoUsers.member, demoPassword);
  await page.goto('/no/such/place');
  await expect(page).toHaveURL(/\/dashboard$/);
});

for (const [role, email, landing, adminArea] of [
  ['a member', demoUsers.member, /\/dashboard$/, 0],
  ['an administrator', demoUsers.admin, /\/admin\/spaces$/, 1],
] as const) {
  test(`/groups for ${role}`, async ({ page, demoPassword }) => {
    await signInWithCookie(page, email, demoPassword);
    await page.goto('/groups');
    await expect(page).toHaveURL(landing);
    await expect(mainMenu(page)).toBeVisible();
    await expect(page.getByRole('navigation', { name: 'Administración' })).toHaveCount(adminArea);
  });
}

for (const [what, address, landing, openTab] of [
  ['a named section', '/settings?section=security', /\/settings\?section=security$/, 'Seguridad'],
  ['payments without payment access', '/billing?invoice=INV-7', /\/settings\?section=payments&payment=INV-7$/, 'Suscripción'],
  ['a name that is no section', '/settings?section=nothing', /\/settings\?section=nothing$/, 'Cuenta'],
] as const) {
  test(`the settings route opens the right section for ${what}`, async ({ page, demoPassword }) => {
    await signInWithCookie(page, demoUsers.member, demoPassword);
    await page.goto(address);
    await expect(page).toHaveURL(landing);
    const dialog = page.getByRole('dialog');
    await expect(dialog.getByRole('tab', { name: openTab })).toHaveAttribute('aria-selected', 'true');
    await expect(dialog.getByRole('tab', { name: 'Historial de Pagos' })).toHaveCount(0);
  });
}

test('choosing a section replaces the query, and closing the settings returns to the dashboard', async ({ page, demoPassword }) => {
  await signInWithCookie(page, demoUsers.owner, demoPassword);
  await page.goto('/settings');
  const dialog = page.getByRole('dialog');
  await dialog.getByRole('tab', { name: 'Historial de Pagos' }).click();
  await expect(page).toHaveURL(/\/settings\?section=payments$/);
  await dialog.getByRole('button', { name: 'Cerrar' }).click();
  await expect(page).toHaveURL(/\/dashboard$/);
});

test('a screen that fails to render shows the error screen', async ({ page }) => {
  const consoleLines: string[] = [];
  page.on('console', (message) => consoleLines.push(message.text()));
  await page.goto('/__e2e/render-failure');
  await expect(page.getByRole('heading', { name: 'Algo salió mal' })).toBeVisible();
  await expect(page.getByText('Ocurrió un error inesperado. Recarga la página para continuar.')).toBeVisible();
  await expect(page.getByRole('button', { name: 'Recargar' })).toBeVisible();
  expect(consoleLines.some((line) => line.startsWith('[ErrorBoundary]'))).toBe(true);
});
