import { demoUsers, expect, mainMenu, signInWithCookie, test } from './fixtures';

const bodyBackground = (page: import('@playwright/test').Page) =>
  page.evaluate(() => getComputedStyle(document.body).backgroundColor);

test('language and colour mode switch on the sign-in screen and survive a reload', async ({ page }) => {
  await page.goto('/login');
  await expect(page.getByRole('heading', { name: 'Inicia sesión' })).toBeVisible();
  const lightBackground = await bodyBackground(page);

  await page.getByRole('button', { name: 'Idioma: ES' }).click();
  await expect(page.getByRole('heading', { name: 'Sign in' })).toBeVisible();
  await page.getByRole('button', { name: 'Dark theme' }).click();
  await expect(page.getByRole('button', { name: 'Light theme' })).toBeVisible();
  expect(await bodyBackground(page)).not.toBe(lightBackground);

  await page.reload();
  await expect(page.getByRole('heading', { name: 'Sign in' })).toBeVisible();
  await expect(page.locator('html')).toHaveAttribute('lang', 'en');
  await expect(page.getByRole('button', { name: 'Light theme' })).toBeVisible();
  expect(await bodyBackground(page)).not.toBe(lightBackground);
});

test('a signed-in user keeps language and colour mode with the preferences', async ({ page, api, demoPassword }) => {
  await signInWithCookie(page, demoUsers.owner, demoPassword);
  const profileLoaded = page.waitForResponse((response) => response.url().endsWith('/api/v1/me'));
  await page.goto('/dashboard');
  await profileLoaded;
  await page.getByRole('button', { name: 'Idioma: ES' }).click();
  await expect(mainMenu(page, 'Main menu')).toBeVisible();
  await page.getByRole('button', { name: 'Dark theme' }).click();

  const session = await api.signIn(demoUsers.owner);
  await expect
    .poll(async () => (await api.call<{ preferences: Record<string, unknown> }>('GET', '/me', { session })).body.data?.preferences)
    .toMatchObject({ language: 'en', themeMode: 'dark' });
});
