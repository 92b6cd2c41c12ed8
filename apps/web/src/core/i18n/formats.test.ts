import { describe, expect, it } from 'vitest';
import dayjs from 'dayjs';
import {
  dateTimePattern,
  datePattern,
  defaultDueMoment,
  formatDate,
  formatDateTime,
  formatInZone,
  formatNumber,
  formatTime,
  pickerPatterns,
  timePattern,
  toDateFormat,
  toTimeFormat,
  uses24HourClock,
  wallClockText,
  type DateFormat,
  type FormatSettings,
  type TimeFormat,
} from './formats';
import type { FormatLanguage } from './language';

const settings = (language: FormatLanguage, dateFormat: DateFormat = 'auto', timeFormat: TimeFormat = 'auto'): FormatSettings => ({
  language,
  dateFormat,
  timeFormat,
});

const INSTANT = '2025-03-07T15:05:00Z';

describe('clock', () => {
  it.each([
    ['es', 'auto', true],
    ['en', 'auto', false],
    ['es', '12h', false],
    ['en', '24h', true],
  ] as const)('%s with %s uses the 24-hour clock: %s', (language, timeFormat, expected) => {
    expect(uses24HourClock(settings(language, 'auto', timeFormat))).toBe(expected);
  });

  it.each([
    ['es', false, 'HH:mm'],
    ['es', true, 'HH:mm:ss'],
    ['en', false, 'h:mm A'],
    ['en', true, 'h:mm:ss A'],
  ] as const)('%s time pattern (seconds %s) is %s', (language, withSeconds, expected) => {
    expect(timePattern(settings(language), withSeconds)).toBe(expected);
  });
});

describe('patterns', () => {
  it.each([
    ['en', 'auto', 'MMM D, YYYY', 'MMM D', 'MMM D, YYYY h:mm A', 'MMM D, h:mm A'],
    ['es', 'auto', 'D MMM YYYY', 'D MMM', 'D MMM YYYY, HH:mm', 'D MMM, HH:mm'],
    ['es', 'DD/MM/YYYY', 'DD/MM/YYYY', 'DD/MM', 'DD/MM/YYYY HH:mm', 'DD/MM HH:mm'],
    ['en', 'MM/DD/YYYY', 'MM/DD/YYYY', 'MM/DD', 'MM/DD/YYYY h:mm A', 'MM/DD h:mm A'],
    ['en', 'YYYY-MM-DD', 'YYYY-MM-DD', 'MM-DD', 'YYYY-MM-DD h:mm A', 'MM-DD h:mm A'],
  ] as const)('%s %s', (language, dateFormat, long, short, dateTimeLong, dateTimeShort) => {
    const s = settings(language, dateFormat);
    expect([datePattern(s), datePattern(s, true), dateTimePattern(s), dateTimePattern(s, true)]).toEqual([
      long,
      short,
      dateTimeLong,
      dateTimeShort,
    ]);
  });

  it('reads unknown preference values as automatic', () => {
    expect([toDateFormat('DD-MM-YY'), toDateFormat(undefined), toTimeFormat('36h'), toTimeFormat('12h')]).toEqual([
      'auto',
      'auto',
      'auto',
      '12h',
    ]);
  });
});

describe('formatting an instant', () => {
  it.each([
    [settings('es'), 'UTC', false, '7 mar 2025, 15:05'],
    [settings('en'), 'UTC', false, 'Mar 7, 2025 3:05 PM'],
    [settings('es'), 'UTC', true, '7 mar, 15:05'],
    [settings('en'), 'UTC', true, 'Mar 7, 3:05 PM'],
    [settings('es'), undefined, false, '7 mar 2025, 15:05'],
    [settings('es'), 'America/Mexico_City', false, '7 mar 2025, 09:05'],
    [settings('en'), 'Europe/Madrid', false, 'Mar 7, 2025 4:05 PM'],
    [settings('es', 'DD/MM/YYYY', '12h'), 'UTC', false, '07/03/2025 3:05 PM'],
    [settings('en', 'YYYY-MM-DD', '24h'), 'UTC', true, '03-07 15:05'],
    [settings('en', 'MM/DD/YYYY'), 'Asia/Tokyo', false, '03/08/2025 12:05 AM'],
  ])('%o in %s (short %s) reads %s', (s, zone, short, expected) => {
    expect(formatDateTime(s, INSTANT, zone, short)).toBe(expected);
  });

  it.each([
    [settings('es'), 'UTC', false, '7 mar 2025'],
    [settings('en'), 'UTC', true, 'Mar 7'],
    [settings('es'), 'Pacific/Kiritimati', false, '8 mar 2025'],
    [settings('en', 'DD/MM/YYYY'), 'UTC', false, '07/03/2025'],
  ])('date %o in %s (short %s) reads %s', (s, zone, short, expected) => {
    expect(formatDate(s, INSTANT, zone, short)).toBe(expected);
  });

  it('formats times with and without seconds', () => {
    expect(formatTime(settings('en'), '2025-03-07T15:05:09Z', 'UTC', true)).toBe('3:05:09 PM');
    expect(formatTime(settings('es'), '2025-03-07T15:05:09Z', 'UTC')).toBe('15:05');
  });

  it.each([null, undefined, '', 'not a date'])('gives empty text for %o', (value) => {
    expect(formatDateTime(settings('es'), value, 'UTC')).toBe('');
  });

  it('reads an unknown zone as UTC instead of failing', () => {
    expect(formatDateTime(settings('es'), INSTANT, 'Mars/Olympus')).toBe('7 mar 2025, 15:05');
  });

  it('formats in a zone with the default or a given pattern', () => {
    expect(formatInZone(INSTANT, 'America/Tegucigalpa')).toBe('2025-03-07 09:05');
    expect(formatInZone(INSTANT, 'UTC', 'ddd D MMM', 'es')).toBe('vie. 7 mar');
  });

  it('accepts epoch milliseconds, dates and date-library values', () => {
    const ms = Date.parse(INSTANT);
    const s = settings('es');
    expect([ms, new Date(ms), dayjs(ms)].map((value) => formatDateTime(s, value, 'UTC'))).toEqual(
      Array(3).fill('7 mar 2025, 15:05'),
    );
  });
});

describe('due moments', () => {
  it('writes the wall clock without a zone', () => {
    expect(wallClockText(dayjs.tz('2025-03-07T09:30:15', 'America/Mexico_City'))).toBe('2025-03-07T09:30:15');
  });

  it.each([
    // 23:30 in Mexico City is already the 8th in UTC: "tomorrow" follows the zone's calendar.
    ['2025-03-08T05:30:00Z', 'America/Mexico_City', '2025-03-08T09:00:00', '2025-03-08T15:00:00.000Z'],
    ['2025-03-29T12:00:00Z', 'Europe/Madrid', '2025-03-30T09:00:00', '2025-03-30T07:00:00.000Z'],
    ['2025-12-31T20:00:00Z', 'UTC', '2026-01-01T09:00:00', '2026-01-01T09:00:00.000Z'],
  ])('from %s in %s is %s', (now, zone, wall, instant) => {
    const due = defaultDueMoment(zone, now);
    expect([wallClockText(due), due.toISOString(), due.millisecond()]).toEqual([wall, instant, 0]);
  });
});

describe('numbers', () => {
  it.each([
    ['es', 1234.5, '1234,5'],
    ['en', 1234.5, '1,234.5'],
  ] as const)('%s formats %d as %s', (language, value, expected) => {
    expect(formatNumber(language, value)).toBe(expected);
  });

  it('passes options through', () => {
    expect(formatNumber('en', 12, { style: 'currency', currency: 'USD' })).toBe('$12.00');
  });
});

describe('picker patterns', () => {
  it.each([
    [settings('es'), { date: 'D MMM YYYY', dateTime: 'D MMM YYYY h:mm A', ampm: true }],
    [settings('es', 'auto', '24h'), { date: 'D MMM YYYY', dateTime: 'D MMM YYYY HH:mm', ampm: false }],
    [settings('en', 'DD/MM/YYYY', '12h'), { date: 'DD/MM/YYYY', dateTime: 'DD/MM/YYYY h:mm A', ampm: true }],
    [settings('en'), { date: 'MMM D, YYYY', dateTime: 'MMM D, YYYY h:mm A', ampm: true }],
  ])('%o', (s, expected) => {
    expect(pickerPatterns(s)).toEqual(expected);
  });
});
