import type { Route } from '@playwright/test';
import { demoUsers, expect, signInWithCookie, test } from '../e2e/fixtures';
import { longestTask, watchMainThread } from './mainThread';

/**
 * A task report of 10,000 rows, in Chromium: the time the PDF worker takes from the request to the
 * file, and the longest main-thread task from the click on Generate to the preview. The rows are
 * made in the test and served as the user's task list, page by page as the service would.
 */
test.describe.configure({ timeout: 600_000 });

const ROWS = 10_000;
const PRIORITIES = ['low', 'medium', 'high', 'urgent'];
const STATUSES = ['todo', 'in_progress', 'done', 'cancelled'];
const DAY = 86_400_000;

function task(index: number) {
  return {
    publicId: `bench-${index}`,
    title: `${index % 7 === 0 ? '✅ Revisión → Łódź' : 'Preparar el informe trimestral del cliente'} ${index + 1}`,
    priority: PRIORITIES[index % PRIORITIES.length],
    status: STATUSES[index % STATUSES.length],
    dueAtUtc: index % 5 === 0 ? null : new Date(Date.UTC(2026, 0, 1) + (index % 90) * DAY + (index % 24) * 3_600_000).toISOString(),
    tags: index % 3 === 0 ? [{ publicId: 'tag-ops', name: 'Operaciones', color: null }] : [],
  };
}

async function serveTasks(route: Route) {
  const address = new URL(route.request().url());
  const offset = Number(address.searchParams.get('offset') ?? 0);
  const limit = Number(address.searchParams.get('limit') ?? 100);
  const data = Array.from({ length: Math.max(0, Math.min(limit, ROWS - offset)) }, (_, index) => task(offset + index));
  await route.fulfill({ json: { data, meta: { totalItems: ROWS } } });
}

declare global {
  interface Window {
    __pdfTiming?: { sent?: number; replied?: number };
  }
}

/** Times the worker's round trip: the render request posted, its tagged reply received. */
function watchPdfWorker() {
  const timing: NonNullable<Window['__pdfTiming']> = {};
  window.__pdfTiming = timing;
  const post = Worker.prototype.postMessage;
  Worker.prototype.postMessage = function (this: Worker, message: unknown, ...rest: never[]) {
    const id = (message as { id?: unknown; request?: unknown })?.request ? (message as { id: number }).id : undefined;
    if (id !== undefined) {
      timing.sent = performance.now();
      this.addEventListener('message', (event: MessageEvent<{ id?: number }>) => {
        if (event.data?.id === id) timing.replied = performance.now();
      });
    }
    return post.call(this, message, ...rest);
  } as typeof Worker.prototype.postMessage;
}

test('a task report of 10,000 rows', async ({ page, demoPassword }) => {
  await page.addInitScript(watchMainThread);
  await page.addInitScript(watchPdfWorker);
  await page.route('**/api/v1/tasks/mine*', serveTasks);
  await signInWithCookie(page, demoUsers.member, demoPassword);
  await page.goto('/reports');
  await page.getByRole('button', { name: 'Tareas' }).click();

  const clickedAt = await page.evaluate(() => performance.now());
  await page.getByRole('button', { name: 'Generar PDF' }).click();
  await expect(page.locator('iframe[title="tasks-report.pdf"]')).toBeAttached({ timeout: 300_000 });
  const { sent, replied } = await page.evaluate(() => window.__pdfTiming!);
  const shownAt = await page.evaluate(() => performance.now());
  const longest = await longestTask(page, clickedAt, shownAt);
  const size = await page.locator('iframe[title="tasks-report.pdf"]').evaluate(async (frame) => (await (await fetch((frame as HTMLIFrameElement).src)).blob()).size);
  expect(size).toBeGreaterThan(100_000);
  const round = (value: number) => Math.round(value);
  console.log(`report-pdf rows ${ROWS} worker-ms ${round(replied! - sent!)} longest-ms ${round(longest)} total-ms ${round(shownAt - clickedAt)} bytes ${size}`);
});
