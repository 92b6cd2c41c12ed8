import type { Page } from '@playwright/test';
import dayjs from 'dayjs';
import 'dayjs/locale/es.js';
import { demoUsers, expect, signInWithCookie, test, type Api, type ApiSession } from './fixtures';

// West of UTC, so a calendar day read as an instant would show as the day before.
test.use({ timezoneId: 'America/Lima' });

interface Stats {
  summary: Record<string, number>;
  activity: { day: string; completed: number; overdue: number }[];
  load: { dimension: string; items: { name: string; open: number }[] };
  upcoming: { title: string }[];
}

const SCOPE_LABELS = { personal: 'Mi rendimiento', team: 'Mi equipo', global: 'Toda la organización' } as const;
type Scope = keyof typeof SCOPE_LABELS;

async function statsOf(api: Api, session: ApiSession, scope: Scope): Promise<Stats> {
  const answer = await api.call<Stats>('GET', `/dashboard/stats?scope=${scope}`, { session });
  expect(answer.status, JSON.stringify(answer.body)).toBe(200);
  return answer.body.data!;
}

const kpis = (page: Page) => page.getByRole('region', { name: 'Panel', exact: true });
/** The figure shown on the KPI card with this label. */
const kpi = (page: Page, label: string) => kpis(page).getByText(label, { exact: true }).locator('xpath=preceding-sibling::*[1]');
const card = (page: Page, title: string) => page.getByRole('region', { name: title, exact: true });

async function openDashboard(page: Page, email: string, password: string) {
  await signInWithCookie(page, email, password);
  await page.goto('/dashboard');
  await expect(page.getByRole('heading', { name: 'Panel', level: 1 })).toBeVisible();
}

async function expectFigures(page: Page, stats: Stats, scope: Scope) {
  const s = stats.summary;
  await expect(kpi(page, 'Recordatorios activos')).toHaveText(String(s.activeReminders));
  await expect(kpi(page, 'Vencidos')).toHaveText(String(s.overdue));
  await expect(kpi(page, 'Pendientes')).toHaveText(String(s.tasksTodo! + s.tasksInProgress!));
  await expect(kpi(page, 'Completadas')).toHaveText(String(s.remindersDone! + s.tasksDone!));
  await expect(kpi(page, 'Puntualidad')).toHaveText(s.punctualitySample! > 0 ? `${s.punctualityRate}%` : '—');
  if (scope === 'global') await expect(kpi(page, 'Espacios')).toHaveText(String(s.spaces));
  else await expect(kpis(page).getByText('Espacios', { exact: true })).toHaveCount(0);

  const load = card(page, scope === 'team' ? 'Carga por miembro' : 'Carga por espacio');
  for (const row of stats.load.items) await expect(load.getByText(row.name, { exact: true })).toBeVisible();
  const upcoming = card(page, 'Próximos vencimientos');
  for (const entry of stats.upcoming) await expect(upcoming.getByText(entry.title, { exact: true }).first()).toBeVisible();
}

test("the demo organisation's figures, scope by scope, as the owner sees them", async ({ page, api, demoPassword }) => {
  const session = await api.signIn(demoUsers.owner);
  await openDashboard(page, demoUsers.owner, demoPassword);
  await expect(page.getByText('Hola, Olivia Owner')).toBeVisible();
  const scopes = page.getByRole('group', { name: 'Alcance de los datos' });
  await expect(scopes.getByRole('button')).toHaveCount(3);

  for (const scope of ['personal', 'team', 'global'] as const) {
    const stats = await statsOf(api, session, scope);
    await scopes.getByRole('button', { name: SCOPE_LABELS[scope] }).click();
    await expect(scopes.getByRole('button', { name: SCOPE_LABELS[scope] })).toHaveAttribute('aria-pressed', 'true');
    await expectFigures(page, stats, scope);
    // The demo's history gives every scope's charts a shape.
    expect(stats.activity).toHaveLength(14);
    expect(stats.activity.some((day) => day.completed > 0), scope).toBe(true);
    expect(stats.activity.some((day) => day.overdue > 0), scope).toBe(true);
  }
  const global = await statsOf(api, session, 'global');
  expect(global.summary.spaces).toBe(3);
  expect(global.load.items.map((row) => row.name).sort()).toEqual(['Comercial', 'Operaciones', 'Personas']);
  // The activity chart labels its days as the plain dates of the answer.
  const lastDay = dayjs(global.activity.at(-1)!.day).locale('es').format('MMM D');
  await expect(card(page, 'Actividad').getByText(lastDay, { exact: true })).toBeVisible();

  await page.getByRole('button', { name: 'Nueva tarea' }).click();
  await expect(page).toHaveURL(/\/tasks\?new=1$/);
});

test('a member sees only their own figures, with no scope selector', async ({ page, api, demoPassword }) => {
  const session = await api.signIn(demoUsers.member);
  await openDashboard(page, demoUsers.member, demoPassword);
  await expect(kpis(page)).toBeVisible();
  await expectFigures(page, await statsOf(api, session, 'personal'), 'personal');
  await expect(page.getByRole('group', { name: 'Alcance de los datos' })).toHaveCount(0);
  for (const scope of ['team', 'global']) {
    expect((await api.call('GET', `/dashboard/stats?scope=${scope}`, { session })).status).toBe(403);
  }
});

test("a scope whose figures fail shows its own defaults and an error, never the previous scope's figures", async ({ page, api, demoPassword }) => {
  const session = await api.signIn(demoUsers.admin);
  const personal = await statsOf(api, session, 'personal');
  expect(personal.summary.activeReminders).toBeGreaterThan(0);
  await page.route(
    (url) => url.pathname.endsWith('/api/v1/dashboard/stats') && url.searchParams.get('scope') === 'global',
    (route) => route.fulfill({ status: 500, contentType: 'application/json', body: '{}' }),
  );
  await openDashboard(page, demoUsers.admin, demoPassword);
  await expect(kpi(page, 'Recordatorios activos')).toHaveText(String(personal.summary.activeReminders));

  await page.getByRole('group', { name: 'Alcance de los datos' }).getByRole('button', { name: 'Toda la organización' }).click();
  await expect(page.getByRole('alert').filter({ hasText: 'Algo salió mal' })).toBeVisible();
  await expect(kpi(page, 'Recordatorios activos')).toHaveText('0');
  await expect(kpi(page, 'Puntualidad')).toHaveText('—');
  await expect(kpi(page, 'Espacios')).toHaveText('0');

  await page.getByRole('group', { name: 'Alcance de los datos' }).getByRole('button', { name: 'Mi rendimiento' }).click();
  await expect(page.getByRole('alert').filter({ hasText: 'Algo salió mal' })).toHaveCount(0);
  await expect(kpi(page, 'Recordatorios activos')).toHaveText(String(personal.summary.activeReminders));
});
