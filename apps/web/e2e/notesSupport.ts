import type { Page } from '@playwright/test';
import { expect, type Api, type ApiSession } from './fixtures';

/** Notes on reminders made and read through the API, and the notes tab of a reminder. */

export interface StoredNote {
  body: string;
  attachments: { filename: string; contentType: string; sizeBytes: number }[];
}

export async function newReminder(api: Api, session: ApiSession, title: string): Promise<string> {
  const created = await api.call<{ publicId: string }>('POST', '/reminders', { session, body: { title, dueAtUtc: new Date(Date.now() + 86_400_000).toISOString(), timezone: 'Europe/Madrid' } });
  expect(created.status, JSON.stringify(created.body)).toBeLessThan(300);
  return created.body.data!.publicId;
}

export const notesOf = async (api: Api, session: ApiSession, id: string) => (await api.call<StoredNote[]>('GET', `/reminders/${id}/notes`, { session })).body.data!;

export async function openNotes(page: Page, id: string) {
  await page.goto(`/reminders?reminderId=${id}&tab=notes`);
  await page.getByRole('button', { name: 'Nueva nota' }).click();
}

