import type { Page } from '@playwright/test';
import { demoUsers, expect, signInWithCookie, test } from './fixtures';

const card = (page: Page, name: string) => page.getByRole('radio', { name: new RegExp(`^\\d+ ${name}$`) });
const cardValue = async (page: Page, name: string) => Number((await card(page, name).innerText()).match(/\d+/)![0]);

test('my open work by due window: undated work only under the total, the kind filter changing the counts', async ({ page, api, demoPassword }) => {
  const session = await api.signIn(demoUsers.member);
  const me = { assigneeId: session.user.publicId, timezone: 'Europe/Madrid' };
  expect((await api.call('POST', '/tasks', { session, body: { title: 'Ordenar el archivo', ...me } })).status).toBeLessThan(300);
  const open = async (kind: 'tasks' | 'reminders') => {
    const answer = await api.call<{ status: string }[]>('GET', `/${kind}/mine?limit=100&assigneeId=${session.user.publicId}`, { session });
    return answer.body.data!.filter((item) => !['done', 'cancelled', 'completed'].includes(item.status)).length;
  };
  const [tasks, reminders] = [await open('tasks'), await open('reminders')];

  await signInWithCookie(page, demoUsers.member, demoPassword);
  await page.goto('/my');
  const row = page.getByRole('button', { name: 'Abrir tarea: Ordenar el archivo' });
  await expect(row).toBeVisible();
  await expect.poll(() => cardValue(page, 'Total')).toBe(tasks + reminders);
  await expect(page.getByRole('heading', { name: `Tareas (${tasks})` })).toBeVisible();

  await card(page, 'Hoy').click();
  await expect(row).toHaveCount(0);
  await card(page, 'Total').click();
  await expect(row).toBeVisible();

  await page.getByRole('group', { name: 'Filtrar por tipo' }).getByRole('button', { name: 'Recordatorios' }).click();
  await expect.poll(() => cardValue(page, 'Total')).toBe(reminders);
  await expect(row).toHaveCount(0);
  await page.getByRole('group', { name: 'Filtrar por tipo' }).getByRole('button', { name: 'Todos' }).click();

  // Ticked done, it leaves the list of open work, and the service holds it.
  await page.getByRole('checkbox', { name: 'Completar: Ordenar el archivo' }).click();
  await expect(row).toHaveCount(0);
  await expect.poll(() => open('tasks')).toBe(tasks - 1);
});
