import { beforeAll, describe, expect, it } from 'vitest';
import { formattersFor } from '../../core/i18n/hooks';
import { changeLanguage, i18n } from '../../core/i18n/setup';
import { parseRule } from './rule';
import { dueLabel } from './dueLabel';
import { EMPTY_SCHEDULE, scheduleOf, scheduleSaveFields, type ScheduleValue } from './scheduleValue';
import { noticeSummary, partsSentence, renotifySummary, ruleSentence, ruleSummary } from './summaries';

const formatters = (language: 'es' | 'en') => formattersFor({ language, dateFormat: 'auto', timeFormat: 'auto' });
const tIn = (language: string) => i18n.getFixedT(language);

beforeAll(async () => {
  await changeLanguage('es');
});

describe('rule chip', () => {
  it.each<[string, string, string]>([
    ['es', 'FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE', '2 semanas · Lun, Mié'],
    ['en', 'FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE', '2 weeks · Mon, Wed'],
    ['en', 'FREQ=DAILY', 'days'],
    ['es', 'FREQ=MONTHLY;INTERVAL=3;COUNT=4', '3 meses'],
    ['en', 'FREQ=HOURLY', 'FREQ=HOURLY'],
  ])('%s %s reads %s', (language, rule, text) => {
    expect(ruleSummary(rule, tIn(language))).toBe(text);
  });
});

describe('rule sentence', () => {
  it.each<[string, string, string]>([
    ['es', 'FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;COUNT=5', 'Cada 2 semanas: lunes y miércoles, 5 veces'],
    ['en', 'FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;COUNT=5', 'Every 2 weeks on Monday and Wednesday, 5 times'],
    ['es', 'FREQ=WEEKLY;BYDAY=MO,WE,FR', 'Cada semana: lunes, miércoles y viernes'],
    ['en', 'FREQ=DAILY;COUNT=1', 'Every day, once'],
    ['es', 'FREQ=DAILY;COUNT=1', 'Cada día, una vez'],
    ['es', 'FREQ=MONTHLY;UNTIL=20250131T235959Z', 'Cada mes, hasta el 31 ene 2025'],
    ['en', 'FREQ=YEARLY;INTERVAL=2;UNTIL=20300101', 'Every 2 years, until Jan 1, 2030'],
  ])('%s %s', (language, rule, sentence) => {
    expect(ruleSentence(rule, tIn(language), formatters(language as 'es' | 'en'))).toBe(sentence);
  });

  it('has a sentence for every rule the parser accepts and none for the others', () => {
    const t = tIn('en');
    for (const preset of ['DAILY', 'WEEKLY', 'MONTHLY', 'YEARLY']) {
      for (const tail of ['', ';INTERVAL=7', ';BYDAY=SU', ';COUNT=2', ';UNTIL=20261231']) {
        const rule = `FREQ=${preset}${tail}`;
        const sentence = partsSentence(parseRule(rule)!, t, formatters('en'));
        expect(sentence).toMatch(/^Every /);
        expect(sentence).not.toMatch(/schedule\.|\{\{/);
      }
    }
    expect(ruleSentence('FREQ=DAILY;BYMONTH=1', t, formatters('en'))).toBeNull();
  });
});

describe('notice and re-notify summaries', () => {
  const value = (changes: Partial<ScheduleValue>): ScheduleValue => ({ ...EMPTY_SCHEDULE, ...changes });
  it.each<[string, Partial<ScheduleValue>, string]>([
    ['at time', {}, 'A la hora'],
    ['a preset', { leadMinutes: 15 }, '15 min antes'],
    ['a lead that is no preset', { leadMinutes: 45 }, '45 min antes'],
    ['custom without an instant', { notifyOverride: true, leadMinutes: 15 }, 'Personalizado'],
    ['custom instant in the item zone', { notifyOverride: true, notifyAtUtc: '2025-03-07T15:05:00Z' }, '7/3/25, 16:05'],
  ])('%s', (_case, changes, text) => {
    const summary = noticeSummary(value(changes), 'Europe/Madrid', tIn('es'), formatters('es'));
    if (changes.notifyAtUtc) expect(summary).toBe(formatters('es').dateTime('2025-03-07T15:05:00Z', 'Europe/Madrid', true));
    else expect(summary).toBe(text);
  });

  it.each<[number, string, string]>([
    [5, 'es', 'Cada 5 min'],
    [60, 'en', 'Every hour'],
    [7, 'en', 'Every 7 min'],
  ])('re-notify every %i min in %s', (minutes, language, text) => {
    expect(renotifySummary(minutes, tIn(language))).toBe(text);
  });

  it('loads the custom notice instant with the rest of the schedule', () => {
    expect(
      scheduleOf({ recurrenceRule: null, notifyLeadMinutes: null, notifyOverride: true, notifyAtUtc: '2025-03-07T15:05:00Z', notifyRepeatMinutes: 10 }),
    ).toEqual({ recurrenceRule: null, leadMinutes: null, notifyOverride: true, notifyAtUtc: '2025-03-07T15:05:00Z', repeatMinutes: 10 });
  });
});

describe('relative due label', () => {
  const now = Date.parse('2025-03-07T12:00:00Z');
  const at = (minutes: number) => new Date(now + minutes * 60_000).toISOString();
  it.each<[string, number, boolean, string, boolean]>([
    ['30 s ago is not yet overdue', -0.5, false, '0m', false],
    ['90 min ago', -90, false, '1h', true],
    ['50 hours ago stays in hours', -50 * 60, false, '50h', true],
    ['in 59 min', 59, false, '59m', false],
    ['in 60 min', 60, false, '1h', false],
    ['in 23 h 59 min', 1439, false, '23h', false],
  ])('%s', (_case, minutes, withTime, text, overdue) => {
    expect(dueLabel(at(minutes), now, formatters('es'), 'UTC', { withTime })).toEqual({ text, overdue });
  });

  it('shows the date a day or more ahead, with the time on cards', () => {
    const due = at(50 * 60);
    expect(dueLabel(due, now, formatters('es'), 'UTC').text).toBe(formatters('es').date(due, 'UTC', true));
    expect(dueLabel(due, now, formatters('es'), 'UTC', { withTime: true }).text).toBe(formatters('es').dateTime(due, 'UTC', true));
  });
});

describe('schedule part of the save body', () => {
  const custom: ScheduleValue = { recurrenceRule: null, leadMinutes: 15, notifyOverride: true, notifyAtUtc: '2025-03-07T08:00:00Z', repeatMinutes: 10 };
  it.each<[string, ScheduleValue, string | null, 'task' | 'reminder', object]>([
    ['a custom notice is kept with its instant', custom, '2025-03-07T09:00:00Z', 'reminder',
      { recurrenceRule: null, notifyLeadMinutes: 15, notifyOverride: true, notifyAtUtc: '2025-03-07T08:00:00Z', notifyRepeatMinutes: 10 }],
    ['a rule drops the custom notice', { ...custom, recurrenceRule: ' FREQ=DAILY ' }, '2025-03-07T09:00:00Z', 'task',
      { recurrenceRule: 'FREQ=DAILY', notifyOverride: false, notifyAtUtc: null }],
    ['a reminder without a due date keeps nothing', { ...custom, recurrenceRule: 'FREQ=DAILY' }, null, 'reminder',
      { recurrenceRule: null, notifyLeadMinutes: null, notifyOverride: false, notifyAtUtc: null, notifyRepeatMinutes: null }],
    ['a task without a due date keeps its lead and custom choice', custom, null, 'task',
      { recurrenceRule: null, notifyLeadMinutes: 15, notifyOverride: true, notifyAtUtc: '2025-03-07T08:00:00Z', notifyRepeatMinutes: null }],
  ])('%s', (_case, value, due, kind, expected) => {
    expect(scheduleSaveFields(value, due, kind)).toMatchObject(expected);
  });
});
