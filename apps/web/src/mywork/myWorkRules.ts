import type { Reminder, Task } from '../work/records';
import { addDays, localDate, startOfLocalDay } from '../work/calendarDays';

export const KIND_FILTERS = ['all', 'tasks', 'reminders'] as const;
export type KindFilter = (typeof KIND_FILTERS)[number];

export const DUE_FILTERS = ['all', 'overdue', 'today', 'upcoming'] as const;
export type DueFilter = (typeof DUE_FILTERS)[number];
type Window = Exclude<DueFilter, 'all'>;

export type MyWorkKpis = Record<Window, number> & { total: number };

type TaskLike = Pick<Task, 'status' | 'dueAtUtc'>;
type ReminderLike = Pick<Reminder, 'status' | 'dueAtUtc'>;

/** An archived task is still work to do. */
export const isOpenTask = (task: TaskLike) => task.status !== 'done' && task.status !== 'cancelled';
export const isOpenReminder = (reminder: ReminderLike) => reminder.status !== 'completed' && reminder.status !== 'cancelled';

/**
 * The window a due falls in: late strictly before now; today from now up to and including the
 * last millisecond of the local day; upcoming after it. Undated items fall in none.
 */
function windowOf(dueAtUtc: string | null, now: number, endOfToday: number): Window | null {
  if (!dueAtUtc) return null;
  const due = Date.parse(dueAtUtc);
  if (due < now) return 'overdue';
  return due <= endOfToday ? 'today' : 'upcoming';
}

/** Instants compared as instants: the service leaves out zero milliseconds, so their texts do not sort. */
function byDue(a: { dueAtUtc: string | null }, b: { dueAtUtc: string | null }): number {
  const da = a.dueAtUtc ? Date.parse(a.dueAtUtc) : Number.POSITIVE_INFINITY;
  const db = b.dueAtUtc ? Date.parse(b.dueAtUtc) : Number.POSITIVE_INFINITY;
  return da === db ? 0 : da < db ? -1 : 1;
}

export interface MyWork<T, R> {
  tasks: T[];
  reminders: R[];
  kpis: MyWorkKpis;
  /** The rows shown with the filters: the header's count. */
  visibleCount: number;
  showTasks: boolean;
  showReminders: boolean;
}

/**
 * The screen's rows and counts. The counts follow the kind filter and ignore the due filter;
 * a section shows when its kind is admitted and the kind filter names it or it has rows.
 */
export function buildMyWork<T extends TaskLike, R extends ReminderLike>(
  tasks: readonly T[],
  reminders: readonly R[],
  { kind, due, zone, now }: { kind: KindFilter; due: DueFilter; zone: string; now: number },
): MyWork<T, R> {
  const endOfToday = startOfLocalDay(addDays(localDate(now, zone), 1), zone) - 1;
  const passes = (item: { dueAtUtc: string | null }) => due === 'all' || windowOf(item.dueAtUtc, now, endOfToday) === due;
  const tasksAdmitted = kind !== 'reminders';
  const remindersAdmitted = kind !== 'tasks';
  const openTasks = tasksAdmitted ? tasks.filter(isOpenTask) : [];
  const openReminders = remindersAdmitted ? reminders.filter(isOpenReminder) : [];

  const kpis: MyWorkKpis = { total: 0, overdue: 0, today: 0, upcoming: 0 };
  for (const item of [...openTasks, ...openReminders]) {
    kpis.total += 1;
    const window = windowOf(item.dueAtUtc, now, endOfToday);
    if (window) kpis[window] += 1;
  }
  const shownTasks = openTasks.filter(passes).sort(byDue);
  const shownReminders = openReminders.filter(passes).sort(byDue);
  return {
    tasks: shownTasks,
    reminders: shownReminders,
    kpis,
    visibleCount: shownTasks.length + shownReminders.length,
    showTasks: tasksAdmitted && (kind === 'tasks' || shownTasks.length > 0),
    showReminders: remindersAdmitted && (kind === 'reminders' || shownReminders.length > 0),
  };
}
