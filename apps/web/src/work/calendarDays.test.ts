import { describe, expect, it } from 'vitest';
import '../core/i18n/date-library';
import { formatDay, monthGrid, moveByDays, moveToDay, rangeOfDays, weekOf } from './calendarDays';

describe('calendar days', () => {
  it.each([
    // [month, week start, first cell, 42nd cell]
    ['2026-12-15', 1, '2026-11-30', '2027-01-10'],
    ['2026-12-15', 0, '2026-11-29', '2027-01-09'],
    // A month starting on the week's first day starts the grid with it.
    ['2027-03-15', 1, '2027-03-01', '2027-04-11'],
    ['2026-11-02', 0, '2026-11-01', '2026-12-12'],
  ] as const)('the grid of %s from weekday %i', (month, weekStart, first, last) => {
    const grid = monthGrid(month, weekStart);
    expect(grid).toHaveLength(42);
    expect([grid[0], grid[41]]).toEqual([first, last]);
  });

  it('a week starts on the organisation\'s first day', () => {
    expect(weekOf('2026-12-16', 1)[0]).toBe('2026-12-14');
    expect(weekOf('2026-12-16', 0)[0]).toBe('2026-12-13');
    expect(weekOf('2026-12-13', 1)[6]).toBe('2026-12-13');
  });

  it.each([
    ['keeps the local time across the spring change', '2027-03-22T08:30:00.000Z', '2027-03-29', 'Europe/Madrid', '2027-03-29T07:30:00.000Z'],
    ['keeps the local time across the autumn change', '2027-10-25T08:30:00.000Z', '2027-11-01', 'Europe/Madrid', '2027-11-01T09:30:00.000Z'],
    ['reads the time in the zone, not in UTC (23:30 UTC is 01:30 in UTC+2)', '2026-07-05T23:30:00.000Z', '2026-07-09', 'Africa/Johannesburg', '2026-07-08T23:30:00.000Z'],
    ['an undated item lands at 09:00', null, '2026-12-17', 'America/New_York', '2026-12-17T14:00:00.000Z'],
    ['milliseconds and seconds are dropped', '2026-12-14T08:30:45.500Z', '2026-12-17', 'UTC', '2026-12-17T08:30:00.000Z'],
  ])('a drop %s', (_case, due, target, zone, expected) => {
    expect(moveToDay(due, target, zone)).toBe(expected);
  });

  it('"in a month" is thirty days, not a calendar month', () => {
    expect(moveByDays('2027-01-31T10:00:00Z', 30, 'UTC', Date.parse('2027-01-31T12:00:00Z'))).toBe('2027-03-02T10:00:00.000Z');
  });

  it('a range covers whole local days, also on a 23-hour day', () => {
    expect(rangeOfDays('2027-03-28', '2027-03-28', 'Europe/Madrid')).toEqual({ dueFrom: '2027-03-27T23:00:00.000Z', dueTo: '2027-03-28T21:59:59.999Z' });
  });

  it('names take an initial capital in Spanish', () => {
    expect(formatDay('2027-01-04', 'dddd, D MMMM', 'es')).toBe('Lunes, 4 enero');
    expect(formatDay('2027-01-04', 'MMMM YYYY', 'en')).toBe('January 2027');
  });
});
