import type { RoleName } from '../org/records';
import { roleRules } from '../org/roleRules';
import type { IconName } from '../core/ui/icons';

export type DashboardScope = 'personal' | 'team' | 'global';
export type LoadDimension = 'space' | 'member';
export type Priority = 'low' | 'medium' | 'high' | 'urgent';

export interface DashboardSummary {
  activeReminders: number;
  overdue: number;
  remindersToday: number;
  remindersDone: number;
  tasksTodo: number;
  tasksInProgress: number;
  tasksDone: number;
  spaces: number;
  punctualityRate: number;
  punctualitySample: number;
}

export interface ActivityDay {
  /** A calendar date, "YYYY-MM-DD", in the zone the server counted in. */
  day: string;
  completed: number;
  overdue: number;
}

export interface LoadRow {
  key: string;
  name: string;
  color?: string;
  avatarUrl?: string;
  open: number;
  overdue: number;
}

export interface UpcomingEntry {
  type: 'reminder' | 'task';
  id: string;
  title: string;
  dueAtUtc: string;
}

export interface DashboardStats {
  timezone: string;
  summary: DashboardSummary;
  activity: ActivityDay[];
  priority: { key: Priority; value: number }[];
  load: { dimension: LoadDimension; items: LoadRow[] };
  upcoming: UpcomingEntry[];
}

export const dashboardKeys = { stats: (scope: DashboardScope) => ['dashboard', 'stats', scope] as const };

export const SCOPES: readonly { scope: DashboardScope; icon: IconName }[] = [
  { scope: 'personal', icon: 'nav.myWork' },
  { scope: 'team', icon: 'nav.teams' },
  { scope: 'global', icon: 'settings.organization' },
];

type RoleHolder = { roles: RoleName[]; isSuperAdmin: boolean; isTenantOwner: boolean } | null | undefined;

/** Personal always; team for those who organise work; the whole organisation for administrators. */
export function offeredScopes(profile: RoleHolder): DashboardScope[] {
  return SCOPES.map(({ scope }) => scope).filter(
    (scope) => scope === 'personal' || (scope === 'team' ? roleRules.teamScope(profile) : roleRules.organisationScope(profile)),
  );
}

/** The scope to show: the chosen one while it is still offered, else the personal one. */
export function effectiveScope(chosen: DashboardScope, offered: readonly DashboardScope[]): DashboardScope {
  return offered.includes(chosen) ? chosen : 'personal';
}

export const expectedDimension = (scope: DashboardScope): LoadDimension => (scope === 'team' ? 'member' : 'space');

// --- reading an answer: every member may be absent or malformed and then takes its default ------

const SUMMARY_KEYS: readonly (keyof DashboardSummary)[] = [
  'activeReminders',
  'overdue',
  'remindersToday',
  'remindersDone',
  'tasksTodo',
  'tasksInProgress',
  'tasksDone',
  'spaces',
  'punctualityRate',
  'punctualitySample',
];
const PRIORITY_KEYS: readonly Priority[] = ['low', 'medium', 'high', 'urgent'];

type Loose = Record<string, unknown>;
const isRecord = (value: unknown): value is Loose => typeof value === 'object' && value !== null && !Array.isArray(value);
const count = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);
const text = (value: unknown) => (typeof value === 'string' ? value : undefined);
const records = (value: unknown): Loose[] => (Array.isArray(value) ? value.filter(isRecord) : []);

export function emptyStats(displayZone: string, scope: DashboardScope): DashboardStats {
  return parseStats(undefined, displayZone, scope);
}

export function parseStats(raw: unknown, displayZone: string, scope: DashboardScope): DashboardStats {
  const data = isRecord(raw) ? raw : {};
  const summarySource = isRecord(data.summary) ? data.summary : {};
  const summary = Object.fromEntries(SUMMARY_KEYS.map((key) => [key, count(summarySource[key])])) as unknown as DashboardSummary;
  const load = isRecord(data.load) ? data.load : {};
  // A load counted along another dimension than the scope's is not this card's answer.
  const loadItems = load.dimension === expectedDimension(scope) ? records(load.items) : [];
  return {
    timezone: text(data.timezone) || displayZone,
    summary,
    activity: records(data.activity).flatMap((entry) => {
      const day = text(entry.day);
      return day && /^\d{4}-\d{2}-\d{2}$/.test(day) ? [{ day, completed: count(entry.completed), overdue: count(entry.overdue) }] : [];
    }),
    priority: records(data.priority).flatMap((entry) =>
      PRIORITY_KEYS.includes(entry.key as Priority) ? [{ key: entry.key as Priority, value: count(entry.value) }] : [],
    ),
    load: {
      dimension: expectedDimension(scope),
      items: loadItems.flatMap((entry) => {
        const key = text(entry.key);
        if (!key) return [];
        return [{ key, name: text(entry.name) ?? '', color: text(entry.color), avatarUrl: text(entry.avatarUrl), open: count(entry.open), overdue: count(entry.overdue) }];
      }),
    },
    upcoming: records(data.upcoming).flatMap((entry) => {
      const id = text(entry.id);
      const dueAtUtc = text(entry.dueAtUtc);
      if (!id || !dueAtUtc || (entry.type !== 'task' && entry.type !== 'reminder')) return [];
      return [{ type: entry.type, id, title: text(entry.title) ?? '', dueAtUtc }];
    }),
  };
}

// --- figures derived on the screen -------------------------------------------------------------

/** The on-time rate as shown: "NN%" only when it rests on at least one item. */
export function punctualityText(summary: DashboardSummary): string {
  return summary.punctualitySample > 0 ? `${summary.punctualityRate}%` : '—';
}

export interface ClosingPace {
  completed: number;
  previous: number;
  overdue: number;
  /** Percent change against the previous week; null without a previous figure to compare with. */
  change: number | null;
  /** Index in the series of the first day of the last week. */
  lastWeekStart: number;
}

const WEEK = 7;

/** The last 7 days of the series against the (up to) 7 before them. */
export function closingPace(activity: readonly ActivityDay[]): ClosingPace {
  const lastWeekStart = Math.max(0, activity.length - WEEK);
  const lastWeek = activity.slice(lastWeekStart);
  const previousWeek = activity.slice(Math.max(0, lastWeekStart - WEEK), lastWeekStart);
  const sum = (days: readonly ActivityDay[], pick: (day: ActivityDay) => number) => days.reduce((total, day) => total + pick(day), 0);
  const completed = sum(lastWeek, (day) => day.completed);
  const previous = sum(previousWeek, (day) => day.completed);
  // round-half-up((completed − previous) ÷ previous × 100) in whole numbers, so no fraction drifts.
  const change = previous > 0 ? Math.floor((200 * (completed - previous) + previous) / (2 * previous)) : null;
  return { completed, previous, overdue: sum(lastWeek, (day) => day.overdue), change, lastWeekStart };
}

/** The share of the bar a row fills: its open count against the largest of the list, 0 when all are 0. */
export function loadShare(open: number, rows: readonly { open: number }[]): number {
  const largest = rows.reduce((max, row) => Math.max(max, row.open), 0);
  return largest > 0 ? open / largest : 0;
}
