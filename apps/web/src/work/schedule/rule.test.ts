import { describe, expect, it } from 'vitest';
import { buildRule, defaultParts, DEFAULT_PARTS, parseRule, quickKind, withDueWeekday, type RecurrenceParts } from './rule';

const parts = (changes: Partial<RecurrenceParts>): RecurrenceParts => ({ ...DEFAULT_PARTS, ...changes });

describe('building a rule', () => {
  it.each<[string, Partial<RecurrenceParts>, string]>([
    ['daily', { preset: 'daily' }, 'FREQ=DAILY'],
    ['interval only above 1', { preset: 'monthly', interval: 1 }, 'FREQ=MONTHLY'],
    ['weekly, days in toggle order, count', { interval: 2, weekdays: ['WE', 'MO'], endMode: 'count', count: 10 }, 'FREQ=WEEKLY;INTERVAL=2;BYDAY=WE,MO;COUNT=10'],
    ['days only for weekly', { preset: 'daily', weekdays: ['MO'] }, 'FREQ=DAILY'],
    ['until with the end-of-day suffix', { preset: 'daily', endMode: 'until', until: '2025-01-31', count: 3 }, 'FREQ=DAILY;UNTIL=20250131T235959Z'],
    ['until mode without a date adds nothing', { preset: 'yearly', endMode: 'until' }, 'FREQ=YEARLY'],
    ['count mode without a count adds nothing', { preset: 'daily', endMode: 'count', count: null }, 'FREQ=DAILY'],
  ])('%s', (_case, changes, rule) => {
    expect(buildRule(parts(changes))).toBe(rule);
  });
});

describe('parsing a rule', () => {
  it.each<[string, string, Partial<RecurrenceParts> | null]>([
    ['any case, a prefix and WKST', 'rrule:freq=weekly;byday=mo,we;wkst=su', { weekdays: ['MO', 'WE'] }],
    ['surrounding blanks', '  FREQ=DAILY  ', { preset: 'daily' }],
    ['the last duplicate wins', 'FREQ=DAILY;FREQ=MONTHLY', { preset: 'monthly' }],
    ['a value ends at a second "="', 'FREQ=DAILY=X', { preset: 'daily' }],
    ['ordinal days are dropped', 'FREQ=WEEKLY;BYDAY=1MO', { weekdays: [] }],
    ['UNTIL wins over COUNT, time ignored', 'FREQ=DAILY;UNTIL=20250131T120000Z;COUNT=3', { preset: 'daily', endMode: 'until', until: '2025-01-31' }],
    ['UNTIL as a bare date', 'FREQ=YEARLY;UNTIL=20280229', { preset: 'yearly', endMode: 'until', until: '2028-02-29' }],
    ['COUNT', 'FREQ=DAILY;INTERVAL=3;COUNT=5', { preset: 'daily', interval: 3, endMode: 'count', count: 5 }],
    ['a trailing separator', 'FREQ=DAILY;', null],
    ['an empty text', '   ', null],
    ['a piece without "="', 'FREQ=DAILY;COUNT', null],
    ['an empty key', 'FREQ=DAILY;=3', null],
    ['a sub-daily frequency', 'FREQ=HOURLY', null],
    ['no frequency', 'INTERVAL=2', null],
    ['a key outside the subset', 'FREQ=DAILY;BYMONTH=1', null],
    ['interval 0', 'FREQ=DAILY;INTERVAL=0', null],
    ['a fractional interval', 'FREQ=WEEKLY;INTERVAL=2.5', null],
    ['an exponent interval', 'FREQ=WEEKLY;INTERVAL=1e2', null],
    ['a hexadecimal count', 'FREQ=DAILY;COUNT=0x10', null],
    ['a count below 1', 'FREQ=DAILY;COUNT=0', null],
    ['a month that does not exist', 'FREQ=DAILY;UNTIL=20251399', null],
    ['the 30th of February', 'FREQ=DAILY;UNTIL=20250230T235959Z', null],
    ['UNTIL without eight digits', 'FREQ=DAILY;UNTIL=2025-01-31', null],
  ])('%s', (_case, text, expected) => {
    expect(parseRule(text)).toEqual(expected === null ? null : parts(expected));
  });

  it('rebuilds a parsed rule in the canonical form', () => {
    expect(buildRule(parseRule('rrule:freq=weekly;byday=mo,we;wkst=su')!)).toBe('FREQ=WEEKLY;BYDAY=MO,WE');
    expect(buildRule(parseRule('FREQ=DAILY;UNTIL=20250131T120000Z;COUNT=3')!)).toBe('FREQ=DAILY;UNTIL=20250131T235959Z');
  });
});

describe('quick repeat kind', () => {
  it.each<[string | null, string]>([
    [null, 'none'],
    ['', 'none'],
    ['FREQ=DAILY', 'daily'],
    ['FREQ=WEEKLY;BYDAY=TU,FR', 'weekly'],
    ['FREQ=WEEKLY;UNTIL=20250131T235959Z', 'custom'],
    ['FREQ=DAILY;INTERVAL=2', 'custom'],
    ['FREQ=MONTHLY', 'custom'],
    ['FREQ=HOURLY', 'custom'],
  ])('%s is %s', (rule, kind) => {
    expect(quickKind(rule)).toBe(kind);
  });
});

describe('default parts for a due date', () => {
  it.each<[string, string, string, string[]]>([
    // Monday 23:30 in Mexico City is Tuesday 05:30 in UTC: the item is a Monday item where it lives.
    ['Monday evening west of UTC', '2025-03-11T05:30:00Z', 'America/Mexico_City', ['MO']],
    // Monday 00:30 in Madrid is Sunday 23:30 in UTC.
    ['Monday just after midnight east of UTC', '2025-03-09T23:30:00Z', 'Europe/Madrid', ['MO']],
    ['the UTC day when the zone is unknown', '2025-03-11T05:30:00Z', '', ['TU']],
  ])('%s', (_case, due, zone, weekdays) => {
    expect(defaultParts('weekly', due, zone).weekdays).toEqual(weekdays);
    expect(buildRule(defaultParts('weekly', due, zone))).toBe(`FREQ=WEEKLY;BYDAY=${weekdays.join(',')}`);
  });

  it('leaves days empty without a due date, and for other frequencies', () => {
    expect(defaultParts('weekly', null, 'UTC').weekdays).toEqual([]);
    expect(defaultParts('daily', '2025-03-11T05:30:00Z', 'UTC').weekdays).toEqual([]);
  });

  it('gives a weekly rule without days the due weekday, and keeps chosen days', () => {
    expect(withDueWeekday(parts({}), '2025-03-12T10:00:00Z', 'Europe/Madrid').weekdays).toEqual(['WE']);
    expect(withDueWeekday(parts({ weekdays: ['FR'] }), '2025-03-12T10:00:00Z', 'Europe/Madrid').weekdays).toEqual(['FR']);
  });
});
