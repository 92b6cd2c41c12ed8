import { addDays, localDate, startOfLocalDay } from '../work/calendarDays';
import type { Reminder } from '../work/records';

/** The KPI filters of the reminder screen. */
export const REMINDER_FILTERS = ['all', 'overdue', 'today', 'upcoming', 'done'] as const;
export type ReminderFilter = (typeof REMINDER_FILTERS)[number];

export type ReminderKpis = Record<Exclude<ReminderFilter, 'all'>, number> & { total: number };

type Dated = Pick<Reminder, 'status' | 'dueAtUtc'>;

/** Midnight of the day `now` falls on in `zone`, and of the next day (23 or 25 hours later across a change of offset). */
function dayBounds(zone: string, now: number): { today: number; tomorrow: number } {
  const date = localDate(now, zone);
  return { today: startOfLocalDay(date, zone), tomorrow: startOfLocalDay(addDays(date, 1), zone) };
}

/**
 * Where a reminder counts: done when completed; otherwise by its due day in the display zone
 * (cancelled ones too). These are whole days: a reminder due at 08:00 today is "today" even
 * after 08:00, while its row already shows it late.
 */
function bucketOf(reminder: Dated, bounds: { today: number; tomorrow: number }): Exclude<ReminderFilter, 'all'> {
  if (reminder.status === 'completed') return 'done';
  if (!reminder.dueAtUtc) return 'upcoming';
  const due = Date.parse(reminder.dueAtUtc);
  if (due < bounds.today) return 'overdue';
  return due < bounds.tomorrow ? 'today' : 'upcoming';
}

export function reminderKpis(reminders: readonly Dated[], zone: string, now: number): ReminderKpis {
  const bounds = dayBounds(zone, now);
  const counts: ReminderKpis = { total: reminders.length, overdue: 0, today: 0, upcoming: 0, done: 0 };
  for (const reminder of reminders) counts[bucketOf(reminder, bounds)] += 1;
  return counts;
}

export function filterReminders<T extends Dated>(reminders: readonly T[], filter: ReminderFilter, zone: string, now: number): T[] {
  if (filter === 'all') return [...reminders];
  const bounds = dayBounds(zone, now);
  return reminders.filter((reminder) => bucketOf(reminder, bounds) === filter);
}

/** The snooze choices of the detail dialog, in minutes. */
export const SNOOZE_PRESETS = [15, 60, 1440] as const;

/**
 * A snoozed due: from the later of the current due and now (now when undated), so snoozing an
 * overdue reminder never leaves it in the past.
 */
export function snoozedDue(dueAtUtc: string | null, minutes: number, now: number): string {
  const due = dueAtUtc ? Date.parse(dueAtUtc) : now;
  return new Date(Math.max(due, now) + minutes * 60_000).toISOString();
}

/** The custom snooze picker starts at the due when it is still ahead, else an hour from now. */
export function customSnoozeStart(dueAtUtc: string | null, now: number): string {
  const due = dueAtUtc ? Date.parse(dueAtUtc) : Number.NaN;
  return new Date(due > now ? due : now + 3_600_000).toISOString();
}
