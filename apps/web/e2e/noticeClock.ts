import type { Page, Request, Response } from '@playwright/test';
import { expect, mainMenu, type Api, type ApiSession } from './fixtures';

export const MINUTE = 60_000;

/**
 * A night hour a month back: the demo organisation's items lie around the service's first start,
 * so none of them has a notice between this instant and a few minutes later.
 */
export function quietInstant(): number {
  const day = new Date(Date.now() - 30 * 24 * 60 * MINUTE);
  return Date.UTC(day.getUTCFullYear(), day.getUTCMonth(), day.getUTCDate(), 3, 0, 0);
}

export async function setClock(api: Api, instant: number) {
  const answer = await api.call('POST', '/test/clock', { body: { nowUtc: new Date(instant).toISOString() } });
  expect(answer.status, JSON.stringify(answer.body)).toBe(200);
}

/** The demo organisation leaves notices of its own (assignments and the like); each test starts with none. */
export async function readEverything(api: Api, session: ApiSession) {
  const answer = await api.call('POST', '/notifications/read-all', { session, body: {} });
  expect(answer.status).toBe(200);
}

/** A reminder whose notice (15 min before its due) comes 5 minutes after `start`. */
export async function reminderNoticedAt5(api: Api, session: ApiSession, start: number, title: string) {
  const created = await api.call<{ publicId: string }>('POST', '/reminders', {
    session,
    body: { title, timezone: 'Europe/Madrid', dueAtUtc: new Date(start + 20 * MINUTE).toISOString(), notifyLeadMinutes: 15 },
  });
  expect(created.status, JSON.stringify(created.body)).toBeLessThan(300);
  return created.body.data!.publicId;
}

/**
 * Opens `path` and waits until the page holds the notification stream and has fetched the list
 * that the stream's opening asks for. A page treats what its first fetch finds as already there
 * (no desktop alert), so a notice raised before this point may rightly go unannounced; one raised
 * after it is news to the page.
 */
export async function openLive(page: Page, path: string) {
  const listPath = (url: string) => new URL(url).pathname.endsWith('/notifications');
  let streamOpen = false;
  const afterOpen = new Set<Request>();
  const onResponse = (response: Response) => {
    if (new URL(response.url()).pathname.endsWith('/notifications/stream') && response.ok()) streamOpen = true;
  };
  const onRequest = (request: Request) => {
    if (streamOpen && request.method() === 'GET' && listPath(request.url())) afterOpen.add(request);
  };
  page.on('response', onResponse);
  page.on('request', onRequest);
  try {
    const listed = page.waitForResponse((response) => afterOpen.has(response.request()) && response.ok());
    await page.goto(path);
    await expect(mainMenu(page)).toBeVisible();
    await listed;
  } finally {
    page.off('response', onResponse);
    page.off('request', onRequest);
  }
}
