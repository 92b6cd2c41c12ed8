import type { Page } from '@playwright/test';
import { demoUsers, expect, mainMenu, signInWithCookie, test } from './fixtures';

// Long enough that a token renewed at the scheduled moment is still well clear of the margin.
test.use({ serviceEnv: { VORANDELL_ACCESS_TOKEN_TTL: '600' } });

async function renewalLockIsFree(page: Page): Promise<boolean> {
  return page.evaluate(async () => {
    const { held = [], pending = [] } = await navigator.locks.query();
    return [...held, ...pending].every((lock) => lock.name !== 'vorandell.auth.refresh');
  });
}

test('two windows whose renewal timers fire together make one server renewal', async ({ context, page, demoPassword }) => {
  // Two full page loads before the clock moves: the slowest test of the suite on a busy machine.
  test.slow();
  await context.clock.install();
  await signInWithCookie(page, demoUsers.owner, demoPassword);
  await page.goto('/dashboard');
  await expect(mainMenu(page)).toBeVisible();
  const second = await context.newPage();
  await second.goto('/dashboard');
  await expect(mainMenu(second)).toBeVisible();

  let renewals = 0;
  await context.route('**/api/v1/auth/refresh-token', async (route) => {
    renewals += 1;
    await route.continue();
  });
  // Both windows hold tokens that live 600 s; their timers are set for 480 s.
  await context.clock.fastForward('08:10');
  await expect.poll(() => renewals).toBeGreaterThan(0);
  await expect.poll(async () => (await renewalLockIsFree(page)) && (await renewalLockIsFree(second))).toBe(true);
  expect(renewals).toBe(1);

  await second.reload();
  await expect(mainMenu(second)).toBeVisible();
});

test('signing out in one window signs out the other', async ({ context, page, api, demoPassword }) => {
  const { user } = await api.signIn(demoUsers.admin);
  await signInWithCookie(page, demoUsers.admin, demoPassword);
  await page.goto('/dashboard');
  const second = await context.newPage();
  await second.goto('/reminders');
  await expect(mainMenu(second)).toBeVisible();

  await page.getByRole('button', { name: user.name }).click();
  await page.getByRole('menuitem', { name: 'Cerrar sesión' }).click();
  await expect(page).toHaveURL(/\/login$/);
  await expect(second).toHaveURL(/\/login$/);
  expect(await second.evaluate(() => localStorage.getItem('tenant_public_id'))).toBeNull();
});
