import { describe, expect, it } from 'vitest';
import en from '../../i18n/en.json';
import es from '../../i18n/es.json';
import { createTranslator } from '../../core/i18n/translator';
import type { ReportLanguage } from '../reportLanguage';
import type { ReportSchedule } from './scheduleApi';
import { bodyOf, formFor, recipientsFor, summaryLine } from './scheduleRules';

const translator = createTranslator({ en, es }, 'en');
const t = (language: ReportLanguage) => translator.getFixedT(language);

const schedule = (changes: Partial<ReportSchedule> = {}): ReportSchedule => ({
  publicId: 's1',
  name: 'Weekly',
  reportType: 'overview',
  scope: 'global',
  frequency: 'weekly',
  hour: 8,
  dayOfWeek: 1,
  dayOfMonth: null,
  recipients: ['a@example.com', 'b@example.com'],
  timezone: 'Europe/Madrid',
  isActive: true,
  nextRunAt: null,
  lastRunAt: null,
  lastRunStatus: null,
  lastError: null,
  ...changes,
});

describe('summary line', () => {
  it.each<[string, ReportLanguage, Partial<ReportSchedule>, string]>([
    ['weekly overview', 'en', {}, 'Weekly · Monday 08:00 · Whole organization · 2 recipients'],
    ['weekly in Spanish', 'es', { dayOfWeek: 7, hour: 7 }, 'Semanal · Domingo 07:00 · Toda la organización · 2 destinatarios'],
    ['monthly with a day', 'es', { frequency: 'monthly', dayOfWeek: null, dayOfMonth: 15, hour: 23, scope: 'team' }, 'Mensual · día 15 23:00 · Mi equipo · 2 destinatarios'],
    ['daily: the hour alone', 'en', { frequency: 'daily', dayOfWeek: null, hour: 0, scope: 'personal' }, 'Daily · 00:00 · My performance · 2 recipients'],
    ['weekly without a day: the hour alone', 'en', { dayOfWeek: null, hour: 9 }, 'Weekly · 09:00 · Whole organization · 2 recipients'],
    ['no scope part for tasks', 'en', { reportType: 'tasks', scope: null }, 'Weekly · Monday 08:00 · 2 recipients'],
    ['a stray scope on reminders is not shown', 'es', { reportType: 'reminders', scope: 'global', recipients: ['a@example.com'] }, 'Semanal · Lunes 08:00 · 1 destinatarios'],
  ])('%s', (_case, language, changes, expected) => {
    expect(summaryLine(schedule(changes), t(language))).toBe(expected);
  });
});

describe('recipient rule', () => {
  it.each<[string, string[], string[] | null, string | null, string[]]>([
    ['editing keeps the stored allowed ones, lower-cased, once', ['Boss@Example.com', 'me@example.com'], ['ME@example.com', 'boss@example.com', 'me@example.com', 'gone@example.com'], 'me@example.com', ['me@example.com', 'boss@example.com']],
    ['editing with nothing still allowed falls back to the own address', ['me@example.com'], ['gone@example.com'], 'me@example.com', ['me@example.com']],
    ['new: the own address when allowed', ['boss@example.com', 'Me@Example.com'], null, 'me@example.com', ['me@example.com']],
    ['new: the own address while the list is empty', [], null, ' Me@Example.com ', ['me@example.com']],
    ['new: the own address not allowed → the first allowed, as written', ['Boss@Example.com', 'other@example.com'], null, 'me@example.com', ['Boss@Example.com']],
    ['no own address → the first allowed', ['Boss@Example.com'], null, null, ['Boss@Example.com']],
    ['nothing at all', [], null, '', []],
  ])('%s', (_case, allowed, editing, email, expected) => {
    expect(recipientsFor(allowed, editing, email)).toEqual(expected);
  });
});

describe('dialog values and body', () => {
  it('a new schedule is a weekly overview on Monday at 08:00 of the widest scope', () => {
    expect(formFor(null, ['personal', 'team'])).toEqual({
      name: '', reportType: 'overview', scope: 'team', frequency: 'weekly', hour: 8, dayOfWeek: 1, dayOfMonth: 1, isActive: true,
    });
  });

  it('a stored scope no longer offered falls back to the widest; missing days read as 1', () => {
    const form = formFor(schedule({ frequency: 'daily', dayOfWeek: null, dayOfMonth: null }), ['personal']);
    expect(form).toMatchObject({ scope: 'personal', dayOfWeek: 1, dayOfMonth: 1 });
  });

  it.each<[string, Partial<ReturnType<typeof formFor>>, Record<string, unknown>]>([
    ['weekly overview', {}, { scope: 'global', dayOfWeek: 3, dayOfMonth: null }],
    ['monthly tasks: no scope, only the day of month', { reportType: 'tasks', frequency: 'monthly' }, { dayOfWeek: null, dayOfMonth: 20 }],
    ['daily: neither day', { frequency: 'daily' }, { dayOfWeek: null, dayOfMonth: null }],
  ])('%s', (_case, changes, expected) => {
    const form = { ...formFor(null, ['personal', 'team', 'global']), name: '  Report ', dayOfWeek: 3, dayOfMonth: 20, ...changes };
    const body = bodyOf(form, ['me@example.com'], 'America/Mexico_City');
    expect(body).toMatchObject({ name: 'Report', timezone: 'America/Mexico_City', recipients: ['me@example.com'], ...expected });
    expect('scope' in body).toBe(form.reportType === 'overview');
  });
});
