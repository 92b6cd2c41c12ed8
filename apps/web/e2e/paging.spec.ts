import type { Page } from '@playwright/test';
import { demoUsers, expect, signInWithCookie, test, type Api, type ApiSession } from './fixtures';

const BATCH = 150;
const title = (index: number) => `Lote de facturas ${String(index).padStart(3, '0')}`;

async function createBatch(api: Api, session: ApiSession) {
  for (let index = 1; index <= BATCH; index += 1) {
    const created = await api.call('POST', '/tasks', { session, body: { title: title(index), timezone: 'Europe/Madrid' } });
    expect(created.status, JSON.stringify(created.body)).toBeLessThan(300);
  }
}

/** Titles of the batch the page holds right now. */
const renderedBatch = (page: Page) =>
  page.getByRole('listitem').evaluateAll((rows) =>
    rows.map((row) => row.getAttribute('aria-label') ?? '').filter((label) => label.startsWith('Lote de facturas ')),
  );

// One user for both cases: the batch is created once, and no other test lists this user's tasks.
test.describe.serial('a long task list', () => {
  test.beforeAll(async ({ api }) => {
    await createBatch(api, await api.signIn(demoUsers.admin));
  });

  test('every task is reached by scrolling, pages loading on the way, never all rows at once', async ({ page, api, demoPassword }) => {
    const session = await api.signIn(demoUsers.admin);
    const total = (await api.call('GET', '/tasks/mine?limit=1', { session })).body.meta!.totalItems!;
    expect(total).toBeGreaterThan(BATCH);
    const offsets: string[] = [];
    page.on('request', (request) => {
      const address = new URL(request.url());
      if (address.pathname.endsWith('/tasks/mine')) offsets.push(address.searchParams.get('offset') ?? '0');
    });
    await signInWithCookie(page, demoUsers.admin, demoPassword);
    await page.goto('/__e2e/board');
    await page.getByRole('button', { name: 'Lista', exact: true }).click();
    await expect(page.getByRole('listitem', { name: title(1) })).toBeVisible();

    const scroller = page.locator('main [data-scroll-area]').first();
    const seen = new Set<string>();
    let mostAtOnce = 0;
    // Bounded by time, not steps: on a busy machine a page may take seconds to come while the list sits at its end.
    for (const deadline = Date.now() + 60_000; Date.now() < deadline && seen.size < BATCH; ) {
      const rendered = await renderedBatch(page);
      rendered.forEach((label) => seen.add(label));
      mostAtOnce = Math.max(mostAtOnce, rendered.length);
      await scroller.evaluate((element) => element.scrollBy(0, element.clientHeight * 0.8));
      await page.waitForTimeout(50);
    }
    expect(seen.size).toBe(BATCH);
    expect(mostAtOnce).toBeLessThan(BATCH);
    await expect(page.getByText(`Mostrando 1–${total} de ${total}`)).toBeVisible();
    expect(offsets).toContain('100');
  });

  test('on a narrow screen a pager shows 25 at a time over the whole total', async ({ page, api, demoPassword }) => {
    const session = await api.signIn(demoUsers.admin);
    const total = (await api.call('GET', '/tasks/mine?limit=1', { session })).body.meta!.totalItems!;
    await page.setViewportSize({ width: 400, height: 800 });
    await signInWithCookie(page, demoUsers.admin, demoPassword);
    await page.goto('/__e2e/board');
    const pager = page.getByRole('navigation', { name: 'Páginas' });
    await expect(pager.getByText(`Mostrando 1–25 de ${total}`)).toBeVisible();
    const last = Math.ceil(total / 25);
    // The last page lies beyond the first loaded page of 100: choosing it loads what it needs.
    await pager.getByRole('button', { name: `Ir a la página ${last}` }).click();
    await expect(pager.getByText(`Mostrando ${(last - 1) * 25 + 1}–${total} de ${total}`)).toBeVisible();
    await expect(page.getByRole('listitem', { name: title(BATCH) })).toBeVisible();
  });
});
