import { addDays, atLocalTime, localDate, MORNING } from '../work/calendarDays';

/** The snooze a request may carry: a minute to a week. */
export const SNOOZE_MIN_MINUTES = 1;
export const SNOOZE_MAX_MINUTES = 10_080;

/**
 * Minutes from now until 09:00 of the next calendar day in the display zone. The target is built
 * from the date and the wall time, so on the night of a change of offset it is still 09:00 (a
 * 24-hour step from midnight would land at 08:00 or 10:00).
 */
export function minutesUntilTomorrowMorning(now: number, zone: string): number {
  const target = Date.parse(atLocalTime(addDays(localDate(now, zone), 1), MORNING, zone));
  const minutes = Math.trunc((target - now) / 60_000);
  return Math.min(SNOOZE_MAX_MINUTES, Math.max(SNOOZE_MIN_MINUTES, minutes));
}
