import { addDays, atLocalTime, localDate, localTime } from '../work/calendarDays';

const LANE_DAYS: Record<string, number> = { today: 0, tomorrow: 1, week: 3, later: 7 };

/**
 * The due an item takes when dropped into a date lane: today plus the lane's days, at the hour
 * and minute it had in the display zone, or at `undatedTime` when it had no due (without one, an
 * undated item keeps no date). Nothing for the other lanes.
 */
export function dueForDateLane(dueAtUtc: string | null, lane: string, zone: string, now: number, undatedTime?: string): string | undefined {
  const days = LANE_DAYS[lane];
  if (days === undefined || (!dueAtUtc && !undatedTime)) return undefined;
  const time = dueAtUtc ? localTime(dueAtUtc, zone) : undatedTime!;
  return atLocalTime(addDays(localDate(now, zone), days), time, zone);
}
