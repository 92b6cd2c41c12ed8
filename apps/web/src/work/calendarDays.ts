import dayjs from 'dayjs';
import { inZone } from '../core/i18n/formats';
import { zoneFormatters } from '../core/i18n/zones';
import type { WeekStart } from '../core/i18n/date-library';

/**
 * Calendar days as "YYYY-MM-DD" texts, and instants built from them in a display zone. Day
 * arithmetic is done on the dates themselves, never as 24-hour steps on an instant, so a wall
 * time stays where it was across a change of offset.
 */
export type LocalDate = string;

/** The hour and minute new work and undated items are placed at. */
export const MORNING = '09:00';

const wallClock = zoneFormatters({ year: 'numeric', month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit', hourCycle: 'h23' });

function wallParts(instant: string | number, zone: string): Record<'year' | 'month' | 'day' | 'hour' | 'minute', string> {
  const at = typeof instant === 'number' ? instant : inZone(instant, 'UTC')!.valueOf();
  const parts = { year: '', month: '', day: '', hour: '', minute: '' };
  for (const part of wallClock(zone).formatToParts(at)) if (part.type in parts) parts[part.type as keyof typeof parts] = part.value;
  return parts;
}

export function localDate(instant: string | number, zone: string): LocalDate {
  const { year, month, day } = wallParts(instant, zone);
  return `${year.padStart(4, '0')}-${month}-${day}`;
}

/** "HH:mm" of the instant on the wall clock of `zone`. */
export function localTime(instant: string | number, zone: string): string {
  const { hour, minute } = wallParts(instant, zone);
  return `${hour}:${minute}`;
}

export function addDays(date: LocalDate, days: number): LocalDate {
  return dayjs.utc(date).add(days, 'day').format('YYYY-MM-DD');
}

export function addMonths(date: LocalDate, months: number): LocalDate {
  return dayjs.utc(date).add(months, 'month').format('YYYY-MM-DD');
}

/**
 * The instant of a wall time on a day in `zone` (ISO, UTC). A wall time skipped by a change of
 * offset is moved forward by the library, as a clock that jumps does.
 */
export function atLocalTime(date: LocalDate, time: string, zone: string): string {
  return new Date(dayjs.tz(`${date}T${time}:00`, zone).valueOf()).toISOString();
}

/** 00:00 of the day in `zone`, as milliseconds. */
export function startOfLocalDay(date: LocalDate, zone: string): number {
  return dayjs.tz(`${date}T00:00:00`, zone).valueOf();
}

/** The first day of the week holding `date`. */
export function startOfWeek(date: LocalDate, weekStart: WeekStart): LocalDate {
  const weekday = dayjs.utc(date).day();
  return addDays(date, -((weekday - weekStart + 7) % 7));
}

export function weekOf(date: LocalDate, weekStart: WeekStart): LocalDate[] {
  const first = startOfWeek(date, weekStart);
  return Array.from({ length: 7 }, (_, index) => addDays(first, index));
}

/** Six weeks from the start of the week holding the month's first day: always 42 days. */
export function monthGrid(date: LocalDate, weekStart: WeekStart): LocalDate[] {
  const first = startOfWeek(`${date.slice(0, 7)}-01`, weekStart);
  return Array.from({ length: 42 }, (_, index) => addDays(first, index));
}

export const sameMonth = (a: LocalDate, b: LocalDate) => a.slice(0, 7) === b.slice(0, 7);

/** A due moved to another day keeps its hour and minute in the zone; an undated one lands at 09:00. */
export function moveToDay(dueAtUtc: string | null | undefined, target: LocalDate, zone: string): string {
  return atLocalTime(target, dueAtUtc ? localTime(dueAtUtc, zone) : MORNING, zone);
}

/** Today plus `days` calendar days in the zone, at the due's own hour and minute. */
export function moveByDays(dueAtUtc: string | null | undefined, days: number, zone: string, now: number): string {
  return moveToDay(dueAtUtc, addDays(localDate(now, zone), days), zone);
}

/** The instants bounding the days from `first` to `last` (inclusive) in the zone, for range requests. */
export function rangeOfDays(first: LocalDate, last: LocalDate, zone: string): { dueFrom: string; dueTo: string } {
  return {
    dueFrom: new Date(startOfLocalDay(first, zone)).toISOString(),
    dueTo: new Date(startOfLocalDay(addDays(last, 1), zone) - 1).toISOString(),
  };
}

/** Month and weekday names with an initial capital: the Spanish ones are written in lower case. */
export function capitalised(text: string): string {
  return text.charAt(0).toLocaleUpperCase() + text.slice(1);
}

/** A day's label in the language, e.g. "Lunes, 5 enero". */
export function formatDay(date: LocalDate, pattern: string, language: string): string {
  return capitalised(dayjs.utc(date).locale(language).format(pattern));
}
