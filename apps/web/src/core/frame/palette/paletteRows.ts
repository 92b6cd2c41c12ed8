import type { ActiveContext } from '../../../org/records';
import type { IconName } from '../../ui/icons';
import { ADMIN_SECTIONS, MAIN_ENTRIES, SETTINGS_PATH, type NavTarget } from '../navigation';

export const PALETTE_GROUPS = ['pages', 'actions', 'spaces', 'reminders', 'tasks'] as const;
export type PaletteGroup = (typeof PALETTE_GROUPS)[number];

export const paletteGroupLabelKey = (group: PaletteGroup) => `shell.search.groups.${group}`;

export interface PaletteRow {
  key: string;
  group: PaletteGroup;
  icon: IconName;
  label: string;
  subtitle?: string;
  to: string;
}

/** Rows listed before anything is typed. */
const BROWSABLE: ReadonlySet<PaletteGroup> = new Set(['pages', 'actions', 'spaces']);

/** With a query, each group shows at most this many matches. */
export const MATCHES_PER_GROUP = 6;

export interface PaletteSources {
  translate: (key: string) => string;
  /** Teams and users pages are offered only to those who can open them. */
  supervisor: boolean;
  activeContext: ActiveContext | null;
  spaces: readonly { publicId: string; name: string }[];
  reminders: readonly { publicId: string; title: string; dueAtUtc: string | null }[];
  tasks: readonly { publicId: string; title: string; dueAtUtc: string | null }[];
  formatDue: (instant: string) => string;
}

const [dashboard, myWork, inbox, reminders, tasks, calendar, reports] = MAIN_ENTRIES as [NavTarget, NavTarget, NavTarget, NavTarget, NavTarget, NavTarget, NavTarget];
const [spacesPage, teamsPage, usersPage] = ADMIN_SECTIONS as [NavTarget, NavTarget, NavTarget];
const settingsPage: NavTarget = { to: SETTINGS_PATH, labelKey: 'nav.settings', icon: 'nav.settings' };

/** The new-item address keeps the working context the user was last in. */
export function newItemTarget(path: string, context: ActiveContext | null): string {
  const query = new URLSearchParams();
  for (const name of ['groupId', 'teamId', 'view'] as const) {
    const value = context?.[name];
    if (value) query.set(name, value);
  }
  query.set('new', '1');
  return `${path}?${query.toString()}`;
}

export function paletteRows(sources: PaletteSources): PaletteRow[] {
  const { translate } = sources;
  const pages = [dashboard, myWork, inbox, reminders, tasks, calendar, spacesPage, ...(sources.supervisor ? [teamsPage, usersPage] : []), reports, settingsPage];
  return [
    ...pages.map((page): PaletteRow => ({ key: `page:${page.to}`, group: 'pages', icon: page.icon, label: translate(page.labelKey), to: page.to })),
    { key: 'action:task', group: 'actions', icon: 'nav.tasks', label: translate('tasks.new'), to: newItemTarget('/tasks', sources.activeContext) },
    { key: 'action:reminder', group: 'actions', icon: 'nav.reminders', label: translate('reminders.new'), to: newItemTarget('/reminders', sources.activeContext) },
    ...sources.spaces.map((space): PaletteRow => ({
      key: `space:${space.publicId}`,
      group: 'spaces',
      icon: 'nav.groups',
      label: space.name,
      to: `/tasks?groupId=${encodeURIComponent(space.publicId)}`,
    })),
    ...sources.reminders.map((reminder): PaletteRow => ({
      key: `reminder:${reminder.publicId}`,
      group: 'reminders',
      icon: 'nav.reminders',
      label: reminder.title,
      subtitle: reminder.dueAtUtc ? sources.formatDue(reminder.dueAtUtc) : undefined,
      to: `/reminders?reminderId=${encodeURIComponent(reminder.publicId)}`,
    })),
    ...sources.tasks.map((task): PaletteRow => ({
      key: `task:${task.publicId}`,
      group: 'tasks',
      icon: 'nav.tasks',
      label: task.title,
      subtitle: task.dueAtUtc ? sources.formatDue(task.dueAtUtc) : undefined,
      to: `/tasks?taskId=${encodeURIComponent(task.publicId)}`,
    })),
  ];
}

/**
 * Without a query only the places to go are listed; with one, every row whose label or
 * subtitle contains it (ignoring case), at most six per group, in list order.
 */
export function filterPaletteRows(rows: readonly PaletteRow[], query: string): PaletteRow[] {
  const needle = query.trim().toLowerCase();
  if (needle === '') return rows.filter((row) => BROWSABLE.has(row.group));
  const kept = new Map<PaletteGroup, number>();
  return rows.filter((row) => {
    const matches = row.label.toLowerCase().includes(needle) || (row.subtitle?.toLowerCase().includes(needle) ?? false);
    const count = kept.get(row.group) ?? 0;
    if (!matches || count >= MATCHES_PER_GROUP) return false;
    kept.set(row.group, count + 1);
    return true;
  });
}

/** Down and Up move the highlight round the list. */
export function moveHighlight(current: number, count: number, step: 1 | -1): number {
  if (count === 0) return 0;
  return (current + step + count) % count;
}

export const opensSettings = (row: PaletteRow) => row.to === SETTINGS_PATH;
