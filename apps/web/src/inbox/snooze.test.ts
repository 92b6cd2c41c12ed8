import { describe, expect, it } from 'vitest';
import '../core/i18n/date-library';
import { minutesUntilTomorrowMorning } from './snooze';

describe('snooze until tomorrow morning', () => {
  it.each([
    ['23:59 in Madrid', '2026-12-14T22:59:00Z', 'Europe/Madrid', 541],
    ['00:30 in Madrid targets the next calendar day, not this morning', '2026-12-14T23:30:00Z', 'Europe/Madrid', 1950],
    ['23:59 on the night before the spring change in Madrid', '2027-03-27T22:59:00Z', 'Europe/Madrid', 481],
    ['23:59 on the night before the autumn change in Madrid', '2027-10-30T21:59:00Z', 'Europe/Madrid', 601],
    ['23:59 the night before the spring change in New York', '2027-03-14T04:59:00Z', 'America/New_York', 481],
    ['seconds are truncated, not rounded', '2026-12-14T22:59:59.900Z', 'Europe/Madrid', 540],
    ['08:59:30 in UTC still targets tomorrow', '2026-12-15T08:59:30Z', 'UTC', 1440],
  ])('%s', (_case, now, zone, minutes) => {
    expect(minutesUntilTomorrowMorning(Date.parse(now), zone)).toBe(minutes);
  });
});
