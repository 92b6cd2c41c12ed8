import dayjs from 'dayjs';
import utc from 'dayjs/plugin/utc';
import timezone from 'dayjs/plugin/timezone';
import esLocale from 'dayjs/locale/es';
import enLocale from 'dayjs/locale/en';
import type { FormatLanguage } from './language';

dayjs.extend(utc);
dayjs.extend(timezone);

/** 0 = Sunday, 1 = Monday, as the organisation settings give it. */
export type WeekStart = 0 | 1;

const baseLocales: Record<FormatLanguage, ILocale> = { es: esLocale, en: enLocale };

/**
 * Registers both locales with the organisation's first day of the week (the
 * standard locales disagree: English starts on Sunday, Spanish on Monday) and
 * makes the formatting language the library's global locale. Values created
 * earlier pick the change up too: the library reads its locale table on use.
 */
export function configureDateLibrary(language: FormatLanguage, weekStart: WeekStart): void {
  for (const base of Object.values(baseLocales)) {
    dayjs.locale({ ...base, weekStart }, undefined, true);
  }
  dayjs.locale(language);
}
