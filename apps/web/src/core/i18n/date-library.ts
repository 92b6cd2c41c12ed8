import dayjs from 'dayjs';
import utc from 'dayjs/plugin/utc';
import timezone from 'dayjs/plugin/timezone';
import 'dayjs/locale/es';
import type { FormatLanguage } from './language';

dayjs.extend(utc);
dayjs.extend(timezone);

/** 0 = Sunday, 1 = Monday, as the organisation settings give it. */
export type WeekStart = 0 | 1;

const LANGUAGES: readonly FormatLanguage[] = ['es', 'en'];

/**
 * Gives both locales the organisation's first day of the week (the standard
 * ones disagree: English starts on Sunday, Spanish on Monday) and makes the
 * formatting language the library's global locale. The registered locales are
 * changed in place, keeping what plug-ins added to them (such as the English
 * long formats), and values created earlier see the change: the library reads
 * its locale table on use.
 */
export function configureDateLibrary(language: FormatLanguage, weekStart: WeekStart): void {
  for (const name of LANGUAGES) {
    const locale = dayjs.Ls[name];
    if (locale) locale.weekStart = weekStart;
  }
  dayjs.locale(language);
}
