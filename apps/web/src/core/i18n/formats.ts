import dayjs, { type Dayjs } from 'dayjs';
import type { FormatLanguage } from './language';
import { systemZone } from './zones';
import './date-library';

export const DATE_FORMATS = ['auto', 'DD/MM/YYYY', 'MM/DD/YYYY', 'YYYY-MM-DD'] as const;
export const TIME_FORMATS = ['auto', '12h', '24h'] as const;
export type DateFormat = (typeof DATE_FORMATS)[number];
export type TimeFormat = (typeof TIME_FORMATS)[number];

/** What every date and time text depends on besides the instant and the zone. */
export interface FormatSettings {
  language: FormatLanguage;
  dateFormat: DateFormat;
  timeFormat: TimeFormat;
}

/** An instant as the API sends it (ISO 8601 text), or as the client holds it. */
export type InstantInput = string | number | Date | Dayjs | null | undefined;

export function toDateFormat(value: unknown): DateFormat {
  return DATE_FORMATS.find((format) => format === value) ?? 'auto';
}

export function toTimeFormat(value: unknown): TimeFormat {
  return TIME_FORMATS.find((format) => format === value) ?? 'auto';
}

export function uses24HourClock({ timeFormat, language }: FormatSettings): boolean {
  if (timeFormat === 'auto') return language === 'es';
  return timeFormat === '24h';
}

function clockPattern(twentyFourHour: boolean, withSeconds: boolean): string {
  if (twentyFourHour) return withSeconds ? 'HH:mm:ss' : 'HH:mm';
  return withSeconds ? 'h:mm:ss A' : 'h:mm A';
}

export function timePattern(settings: FormatSettings, withSeconds = false): string {
  return clockPattern(uses24HourClock(settings), withSeconds);
}

const EXPLICIT_DATE_PATTERNS: Record<Exclude<DateFormat, 'auto'>, { long: string; short: string }> = {
  'DD/MM/YYYY': { long: 'DD/MM/YYYY', short: 'DD/MM' },
  'MM/DD/YYYY': { long: 'MM/DD/YYYY', short: 'MM/DD' },
  'YYYY-MM-DD': { long: 'YYYY-MM-DD', short: 'MM-DD' },
};

const AUTO_DATE_PATTERNS: Record<FormatLanguage, { long: string; short: string }> = {
  en: { long: 'MMM D, YYYY', short: 'MMM D' },
  es: { long: 'D MMM YYYY', short: 'D MMM' },
};

export function datePattern({ dateFormat, language }: FormatSettings, short = false): string {
  const patterns = dateFormat === 'auto' ? AUTO_DATE_PATTERNS[language] : EXPLICIT_DATE_PATTERNS[dateFormat];
  return short ? patterns.short : patterns.long;
}

/** Automatic patterns read "Mar 7, 2025 3:05 PM" and "7 mar 2025, 15:05": only the English long form has no comma before the time. */
function dateTimeSeparator({ dateFormat, language }: FormatSettings, short: boolean): string {
  if (dateFormat !== 'auto') return ' ';
  return language === 'en' && !short ? ' ' : ', ';
}

export function dateTimePattern(settings: FormatSettings, short = false): string {
  return datePattern(settings, short) + dateTimeSeparator(settings, short) + timePattern(settings);
}

/** The instant in `zone` (UTC without one), or null for an empty or unreadable value. */
export function inZone(instant: InstantInput, zone?: string | null): Dayjs | null {
  if (instant === null || instant === undefined || instant === '') return null;
  const value = dayjs.isDayjs(instant) ? instant : dayjs.utc(instant);
  if (!value.isValid()) return null;
  if (!zone) return value.utc();
  try {
    return value.tz(zone);
  } catch {
    // An unknown zone name must not break the screen; UTC is the neutral reading.
    return value.utc();
  }
}

export function formatInZone(instant: InstantInput, zone: string | null | undefined, pattern = 'YYYY-MM-DD HH:mm', language: FormatLanguage = 'en'): string {
  return inZone(instant, zone)?.locale(language).format(pattern) ?? '';
}

export function formatDateTime(settings: FormatSettings, instant: InstantInput, zone?: string | null, short = false): string {
  return formatInZone(instant, zone, dateTimePattern(settings, short), settings.language);
}

export function formatDate(settings: FormatSettings, instant: InstantInput, zone?: string | null, short = false): string {
  return formatInZone(instant, zone, datePattern(settings, short), settings.language);
}

export function formatTime(settings: FormatSettings, instant: InstantInput, zone?: string | null, withSeconds = false): string {
  return formatInZone(instant, zone, timePattern(settings, withSeconds), settings.language);
}

/** The moment as its wall-clock reading without a zone, as the API takes local due times. */
export function wallClockText(moment: Dayjs): string {
  return moment.format('YYYY-MM-DDTHH:mm:ss');
}

/** Tomorrow at 09:00 in the zone: the due moment new work starts from. */
export function defaultDueMoment(zone: string = systemZone() || 'UTC', now: InstantInput = Date.now()): Dayjs {
  const today = inZone(now, zone) ?? dayjs.utc();
  const tomorrow = today.add(1, 'day').format('YYYY-MM-DD');
  return dayjs.tz(`${tomorrow}T09:00:00.000`, zone);
}

export function formatNumber(language: FormatLanguage, value: number, options?: Intl.NumberFormatOptions): string {
  return new Intl.NumberFormat(language, options).format(value);
}

/**
 * The date pickers' text patterns and clock: the long date pattern, and for
 * date-time pickers a space and the time on the picker's clock, which is the
 * 12-hour one unless 24 hours were chosen explicitly.
 */
export interface PickerPatterns {
  date: string;
  dateTime: string;
  ampm: boolean;
}

/** The hour letter the pickers use for their 12-hour clock (unpadded, as in lists). */
export const PICKER_HOUR_12 = 'h';

export function pickerPatterns(settings: FormatSettings): PickerPatterns {
  const ampm = settings.timeFormat !== '24h';
  const date = datePattern(settings);
  return { date, dateTime: `${date} ${clockPattern(!ampm, false)}`, ampm };
}
