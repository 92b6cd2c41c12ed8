import { demoUsers, expect, mainMenu, signInThroughScreen, test } from './fixtures';
import type { Page } from '@playwright/test';

const palette = (page: Page) => page.getByRole('dialog', { name: 'Buscar' });
const highlighted = (page: Page) => palette(page).locator('[role="option"][aria-selected="true"]');

test('Ctrl K toggles the palette; typing filters and the keys move round the rows and open one', async ({ page, demoPassword }) => {
  await signInThroughScreen(page, demoUsers.member, demoPassword);
  await page.keyboard.press('Control+k');
  const search = palette(page).getByRole('combobox', { name: 'Buscar' });
  await expect(search).toBeFocused();
  await expect(highlighted(page)).toHaveText('Panel');

  const last = (await palette(page).getByRole('option').last().textContent()) ?? '';
  await page.keyboard.press('ArrowUp');
  await expect(highlighted(page)).toHaveText(last);
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  await expect(highlighted(page)).toHaveText('Mi trabajo');

  await search.fill('zzzz');
  await expect(palette(page).getByText('Sin resultados.')).toBeVisible();
  await search.fill('calend');
  await expect(palette(page).getByRole('option')).toHaveText(['Calendario']);
  await expect(highlighted(page)).toHaveText('Calendario');
  await page.keyboard.press('Enter');
  await expect(page).toHaveURL(/\/calendar$/);
  await expect(palette(page)).toHaveCount(0);

  await page.keyboard.press('Control+k');
  await expect(palette(page).getByRole('combobox')).toHaveValue('');
  await page.keyboard.press('Control+k');
  await expect(palette(page)).toHaveCount(0);

  await page.getByRole('button', { name: /Buscar/ }).click();
  await expect(palette(page)).toBeVisible();
});

test('a member sees no administration entry and no teams or users pages, but the spaces page', async ({ page, demoPassword }) => {
  await signInThroughScreen(page, demoUsers.member, demoPassword);
  await expect(mainMenu(page).getByRole('link', { name: 'Tareas' })).toBeVisible();
  await expect(page.getByRole('link', { name: 'Administración' })).toHaveCount(0);

  await page.keyboard.press('Control+k');
  const pages = palette(page).getByRole('group', { name: 'Páginas' }).getByRole('option');
  await expect(pages).toHaveText(['Panel', 'Mi trabajo', 'Bandeja', 'Recordatorios', 'Tareas', 'Calendario', 'Espacios', 'Reportes', 'Configuración']);
  await pages.filter({ hasText: 'Espacios' }).click();
  await expect(page).toHaveURL(/\/dashboard$/);
});

test('an administrator reaches the administration area and its own navigation', async ({ page, demoPassword }) => {
  await signInThroughScreen(page, demoUsers.admin, demoPassword);
  await mainMenu(page).getByRole('link', { name: 'Administración' }).click();
  await expect(page).toHaveURL(/\/admin\/spaces$/);
  const adminNavigation = page.getByRole('navigation', { name: 'Administración' });
  await adminNavigation.getByRole('link', { name: 'Equipos' }).click();
  await expect(page).toHaveURL(/\/admin\/teams$/);
  await expect(adminNavigation.getByRole('link', { name: 'Equipos' })).toHaveAttribute('aria-current', 'page');
  await expect(mainMenu(page).getByRole('link', { name: 'Administración' })).toHaveAttribute('aria-current', 'page');
});

test('the tasks entry is selected on its page but not on a longer name that starts the same', async ({ page, demoPassword }) => {
  await signInThroughScreen(page, demoUsers.member, demoPassword);
  const tasks = mainMenu(page).getByRole('link', { name: 'Tareas' });
  await page.goto('/tasks');
  await expect(tasks).toHaveAttribute('aria-current', 'page');
  await page.goto('/tasksx');
  await expect(page).toHaveURL(/\/dashboard$/);
  await expect(tasks).not.toHaveAttribute('aria-current', 'page');
  await expect(mainMenu(page).getByRole('link', { name: 'Panel' })).toHaveAttribute('aria-current', 'page');
});

test('the collapsed side navigation is drawn collapsed from the first paint after a reload', async ({ page, demoPassword }) => {
  await signInThroughScreen(page, demoUsers.member, demoPassword);
  const aside = page.locator('aside');
  await expect(aside).toHaveAttribute('data-collapsed', 'false');
  await page.getByRole('button', { name: 'Menú principal' }).click();
  await expect(aside).toHaveAttribute('data-collapsed', 'true');
  expect(await page.evaluate(() => localStorage.getItem('voran-sidebar-collapsed'))).toBe('true');

  // Records the state of the navigation the first time it appears, before any later change.
  await page.addInitScript(() => {
    new MutationObserver((_changes, observer) => {
      const first = document.querySelector('aside');
      if (!first) return;
      (window as unknown as { firstNavState: string | null }).firstNavState = first.getAttribute('data-collapsed');
      observer.disconnect();
    }).observe(document, { childList: true, subtree: true });
  });
  await page.reload();
  await expect(aside).toHaveAttribute('data-collapsed', 'true');
  expect(await page.evaluate(() => (window as unknown as { firstNavState: string | null }).firstNavState)).toBe('true');
  await expect(mainMenu(page).getByRole('link', { name: 'Tareas' })).toBeVisible();
  await expect(mainMenu(page).getByText('Tareas')).toHaveCount(0);
});

test('below the small breakpoint the navigation is a drawer opened by the menu button', async ({ page, demoPassword }) => {
  await signInThroughScreen(page, demoUsers.member, demoPassword);
  await page.setViewportSize({ width: 480, height: 800 });
  await expect(mainMenu(page)).toHaveCount(0);
  await page.getByRole('button', { name: 'Menú principal' }).click();
  await mainMenu(page).getByRole('link', { name: 'Calendario' }).click();
  await expect(page).toHaveURL(/\/calendar$/);
  await expect(mainMenu(page)).toHaveCount(0);
  await page.getByRole('button', { name: 'Buscar' }).click();
  await expect(palette(page)).toBeVisible();
});
