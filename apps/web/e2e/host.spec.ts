import type { Page } from '@playwright/test';
import { demoUsers, expect, signInWithCookie, test } from './fixtures';

/** Records the bridge modules the page fetches (they are the only chunks loaded on demand at start). */
function bridgeModuleRequests(page: Page): string[] {
  const requested: string[] = [];
  page.on('request', (request) => {
    const file = new URL(request.url()).pathname.split('/').pop() ?? '';
    if (/^(core|dialog|notification|updater|process)-[\w-]{8}\.js$/.test(file)) requested.push(file.split('-')[0]!);
  });
  return requested;
}

test('in a browser the sign-in screen offers Google and the forgotten password, and loads no bridge module', async ({ page }) => {
  const requested = bridgeModuleRequests(page);
  await page.goto('/login');
  await expect(page.getByRole('link', { name: 'Continuar con Google' })).toHaveAttribute('href', '/api/v1/auth/social/google');
  await expect(page.getByRole('main').getByRole('separator')).toHaveText('o');
  await expect(page.getByRole('button', { name: '¿Olvidaste tu contraseña?' })).toBeVisible();
  expect(requested).toEqual([]);
});

test('the Google link names the organisation remembered from a session', async ({ page, api, demoPassword }) => {
  const { tenantPublicId } = await api.signIn(demoUsers.member);
  await signInWithCookie(page, demoUsers.member, demoPassword);
  await page.goto('/login');
  await expect(page.getByRole('link', { name: 'Continuar con Google' })).toHaveAttribute(
    'href',
    `/api/v1/auth/social/google?tenant=${encodeURIComponent(tenantPublicId)}`,
  );
});

test('inside the host the sign-in screen has no Google button, divider or forgotten-password link, and the bridge modules load', async ({ page }) => {
  const requested = bridgeModuleRequests(page);
  await page.addInitScript(() => {
    (window as unknown as { __VORANDELL_HOST__: unknown }).__VORANDELL_HOST__ = {
      invoke: () => Promise.resolve(null),
    };
  });
  await page.goto('/login');
  await expect(page.getByRole('heading', { name: 'Inicia sesión' })).toBeVisible();
  await expect(page.getByRole('button', { name: 'Entrar' })).toBeVisible();
  await expect(page.getByRole('link', { name: 'Continuar con Google' })).toHaveCount(0);
  await expect(page.getByRole('main').getByRole('separator')).toHaveCount(0);
  await expect(page.getByRole('button', { name: '¿Olvidaste tu contraseña?' })).toHaveCount(0);
  await expect.poll(() => [...new Set(requested)].sort()).toEqual(['core', 'dialog', 'notification', 'process', 'updater']);
});
