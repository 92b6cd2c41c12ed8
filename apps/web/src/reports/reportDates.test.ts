import { describe, expect, it } from 'vitest';
import { dayBounds, reportDate } from './reportDates';

describe('report dates', () => {
  const instant = '2026-01-05T21:04:00Z';

  it.each([
    ['es', 'long', 'America/Mexico_City', '5 de Enero de 2026, 3:04 PM'],
    ['en', 'long', 'America/Mexico_City', 'January 5, 2026, 3:04 PM'],
    ['en', 'short', 'Europe/Madrid', 'Jan 5, 2026, 10:04 PM'],
    ['en', 'long', 'Asia/Tokyo', 'January 6, 2026, 6:04 AM'],
    ['es', 'short', 'Europe/Moscow', '6 ene 2026, 12:04 AM'],
    ['en', 'short', 'Not/A_Zone', 'Jan 5, 2026, 9:04 PM'],
  ] as const)('%s %s in %s', (language, form, zone, expected) => {
    expect(reportDate(instant, zone, language, form)).toBe(expected);
  });

  it('capitalises only the month of the Spanish long form, on the 12-hour clock', () => {
    const text = reportDate('2026-03-09T09:30:00Z', 'UTC', 'es', 'long');
    expect(text).toBe('9 de Marzo de 2026, 9:30 AM');
    expect(reportDate('2026-03-09T09:30:00Z', 'UTC', 'es', 'short')).toMatch(/^9 mar\.? 2026, 9:30 AM$/);
  });

  it.each([null, undefined, '', 'not a date'])('prints a dash for %j', (value) => {
    expect(reportDate(value, 'UTC', 'es', 'short')).toBe('—');
  });

  it('takes the day bounds in the display zone, not in UTC', () => {
    // 02:00 UTC on the 6th is still the 5th in Mexico City.
    const { start, end } = dayBounds('2026-01-06T02:00:00Z', 'America/Mexico_City');
    expect(new Date(start).toISOString()).toBe('2026-01-05T06:00:00.000Z');
    expect(new Date(end).toISOString()).toBe('2026-01-06T06:00:00.000Z');
  });
});
