import { expect, test } from './fixtures';

test('the entry page is Spanish and named after the product', async ({ page }) => {
  await page.goto('/');
  await expect(page).toHaveTitle('VORANDELL Platform');
  await expect(page.locator('html')).toHaveAttribute('lang', 'es');
  await expect(page.locator('meta[name="theme-color"]')).toHaveAttribute('content', '#0b1f33');
});
