import type { Page } from '@playwright/test';
import { demoUsers, expect, signInWithCookie, test, type Api, type ApiSession } from '../e2e/fixtures';
import { longestTask, pageNow as now } from './mainThread';

/**
 * The task list at scale, in Chromium against the local service: the first page shown, a scroll
 * to the end (every page loaded on the way) and a keyboard move across board lanes, each with
 * the longest main-thread task seen and, for the move, its interaction latency. Run once with
 * 5,000 tasks and once with about 100, so the figures read as a ratio on a noisy machine.
 */
test.describe.configure({ timeout: 900_000 });

const STATUSES = ['todo', 'in_progress', 'done'] as const;
const SEED_CONCURRENCY = 8;

async function seed(api: Api, session: ApiSession, count: number, prefix: string) {
  let next = 0;
  const worker = async () => {
    while (next < count) {
      const index = next++;
      const body = { title: `${prefix} ${index + 1}`, timezone: 'Europe/Madrid', status: STATUSES[index % STATUSES.length], priority: 'medium' };
      const created = await api.call('POST', '/tasks', { session, body });
      expect(created.status, JSON.stringify(created.body)).toBeLessThan(300);
    }
  };
  await Promise.all(Array.from({ length: SEED_CONCURRENCY }, worker));
}

declare global {
  interface Window {
    __bench: { tasks: { start: number; duration: number }[]; events: { start: number; duration: number }[]; frames: number[]; firstRowAt: number | null };
  }
}

/** Observers in the page before any script of the client runs. */
function instrument() {
  const bench: Window['__bench'] = { tasks: [], events: [], frames: [], firstRowAt: null };
  window.__bench = bench;
  window.__mainThread = { tasks: bench.tasks, frames: bench.frames };
  new PerformanceObserver((list) => list.getEntries().forEach((entry) => bench.tasks.push({ start: entry.startTime, duration: entry.duration }))).observe({ type: 'longtask', buffered: true });
  new PerformanceObserver((list) =>
    list.getEntries().forEach((entry) => {
      if ((entry as PerformanceEventTiming).interactionId) bench.events.push({ start: entry.startTime, duration: entry.duration });
    }),
  ).observe({ type: 'event', durationThreshold: 16, buffered: true } as PerformanceObserverInit);
  const frame = (time: number) => {
    bench.frames.push(time);
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  const rows = new MutationObserver(() => {
    if (document.querySelector('main li[aria-label]')) {
      bench.firstRowAt = performance.now();
      rows.disconnect();
    }
  });
  document.addEventListener('DOMContentLoaded', () => rows.observe(document.body, { childList: true, subtree: true }));
}

async function measure(page: Page, email: string, password: string) {
  await page.addInitScript(instrument);
  await signInWithCookie(page, email, password);
  await page.goto('/__e2e/board');
  await page.getByRole('button', { name: 'Lista', exact: true }).click();
  await expect(page.locator('main li[aria-label]').first()).toBeVisible();
  const firstRow = await page.evaluate(() => {
    const answer = performance.getEntriesByType('resource').find((entry) => entry.name.includes('/tasks/mine'));
    return answer && window.__bench.firstRowAt !== null ? window.__bench.firstRowAt - (answer as PerformanceResourceTiming).responseEnd : NaN;
  });

  // Scroll to the end with the wheel; pages load on the way until the caption counts them all.
  const scroller = page.locator('main [data-scroll-area]').first();
  await scroller.hover();
  const scrollFrom = await now(page);
  const complete = page.getByText(/^Mostrando 1–(\d+) de \1$/);
  for (let step = 0; step < 2000 && !(await complete.isVisible()); step += 1) {
    await page.mouse.wheel(0, 4000);
    await page.waitForTimeout(16);
  }
  await expect(complete).toBeVisible();
  const scrollLongest = await longestTask(page, scrollFrom, await now(page));

  // A keyboard move of the first card of "Por hacer" into "En progreso".
  await scroller.evaluate((element) => element.scrollTo(0, 0));
  await page.getByRole('button', { name: 'Tablero', exact: true }).click();
  const handle = page.getByRole('region', { name: 'Por hacer', exact: true }).getByRole('button', { name: /^Mover / }).first();
  await handle.focus();
  const moveFrom = await now(page);
  const saved = page.waitForResponse(/\/api\/v1\/tasks\/[^/]+\/reorder$/);
  await page.keyboard.press('Space');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('Space');
  await saved;
  await page.waitForTimeout(300);
  const moveTo = await now(page);
  const moveLongest = await longestTask(page, moveFrom, moveTo);
  const moveInp = await page.evaluate(
    ([start, end]) => Math.max(0, ...window.__bench.events.filter((event) => event.start >= start && event.start <= end).map((event) => event.duration)),
    [moveFrom, moveTo] as const,
  );
  return { firstRow, scrollLongest, moveLongest, moveInp };
}

test('task list interactions at 5,000 and at 100 tasks', async ({ browser, api, baseURL, demoPassword }) => {
  const large = await api.signIn(demoUsers.admin);
  await seed(api, large, 5000, 'Tarea de carga');
  const small = await api.signIn(demoUsers.manager);
  const already = (await api.call('GET', '/tasks/mine?limit=1', { session: small })).body.meta!.totalItems!;
  await seed(api, small, Math.max(0, 100 - already), 'Tarea breve');

  for (const [label, email] of [['5000', demoUsers.admin], ['100', demoUsers.manager]] as const) {
    const context = await browser.newContext({ baseURL });
    const page = await context.newPage();
    const figures = await measure(page, email, demoPassword);
    const round = (value: number) => Math.round(value);
    // One line per size, read by the bench script.
    console.log(`list-interaction ${label} first-row ${round(figures.firstRow)} scroll-longest ${round(figures.scrollLongest)} move-longest ${round(figures.moveLongest)} move-inp ${round(figures.moveInp)}`);
    await context.close();
  }
});
