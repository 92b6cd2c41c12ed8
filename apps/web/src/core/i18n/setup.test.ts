import { beforeEach, describe, expect, it } from 'vitest';
import dayjs from 'dayjs';
import { useDisplaySettings } from './display-settings';
import { applyDisplayPreferences, changeLanguage, i18n, initI18n } from './setup';

const firstDayOfWeek = () => dayjs('2025-03-05T12:00:00').startOf('week').format('dddd');

beforeEach(async () => {
  localStorage.clear();
  await changeLanguage('es');
  useDisplaySettings.getState().setWeekStart(1);
  useDisplaySettings.getState().setFormats({ dateFormat: 'auto', timeFormat: 'auto' });
});

describe('language', () => {
  it('changes texts, remembers the choice and marks the document', async () => {
    await changeLanguage('en');
    expect(i18n.t('common.cancel')).toBe('Cancel');
    expect(localStorage.getItem('language')).toBe('en');
    expect(document.documentElement.lang).toBe('en');
    expect(useDisplaySettings.getState().language).toBe('en');
  });

  it('shows a language without a table in English with English formats', async () => {
    await changeLanguage('fr');
    expect(i18n.t('common.cancel')).toBe('Cancel');
    expect(dayjs('2025-03-07').format('MMM')).toBe('Mar');
    expect(document.documentElement.lang).toBe('en');
  });

  it('initialises the date library from the current language', () => {
    initI18n();
    expect(dayjs('2025-03-07').format('dddd D MMM')).toBe('viernes 7 mar');
  });
});

describe('week start', () => {
  it.each([
    ['es', 0, 'domingo'],
    ['es', 1, 'lunes'],
    ['en', 0, 'Sunday'],
    ['en', 1, 'Monday'],
  ] as const)('%s with week start %d begins on %s', async (language, weekStart, expected) => {
    useDisplaySettings.getState().setWeekStart(weekStart);
    await changeLanguage(language);
    expect(firstDayOfWeek()).toBe(expected);
  });

  it('is re-applied to the new locale when the language switches', async () => {
    useDisplaySettings.getState().setWeekStart(0);
    await changeLanguage('en');
    await changeLanguage('es');
    expect(firstDayOfWeek()).toBe('domingo');
  });
});

describe('applying the saved preferences', () => {
  it('switches language and formats, replacing only what is given', async () => {
    await applyDisplayPreferences({ language: 'en', dateFormat: 'YYYY-MM-DD', timeFormat: '24h' });
    await applyDisplayPreferences({ timeFormat: '12h' });
    const state = useDisplaySettings.getState();
    expect([i18n.language, state.language, state.dateFormat, state.timeFormat]).toEqual(['en', 'en', 'YYYY-MM-DD', '12h']);
    expect(localStorage.getItem('language')).toBe('en');
  });

  it('leaves the language alone when the preference has none or the same one', async () => {
    localStorage.removeItem('language');
    await applyDisplayPreferences({ language: 'es' });
    await applyDisplayPreferences({ language: null });
    expect(i18n.language).toBe('es');
    expect(localStorage.getItem('language')).toBeNull();
  });
});
