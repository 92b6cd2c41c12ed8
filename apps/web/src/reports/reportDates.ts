import dayjs from 'dayjs';
import { inZone, type InstantInput } from '../core/i18n/formats';
import { zoneFormatters } from '../core/i18n/zones';
import type { ReportLanguage } from './reportLanguage';

interface Parts {
  year: string;
  month: number;
  day: string;
  hour: string;
  minute: string;
  period: string;
}

// A report formats thousands of due dates: building a zoned date object per row took seconds.
const clock = zoneFormatters({ year: 'numeric', month: 'numeric', day: 'numeric', hour: 'numeric', minute: '2-digit', hour12: true });

function partsOf(instant: InstantInput, zone: string): Parts | null {
  if (instant === null || instant === undefined || instant === '') return null;
  const date = dayjs.isDayjs(instant) ? instant.toDate() : new Date(instant);
  if (Number.isNaN(date.getTime())) return null;
  const parts: Record<string, string> = {};
  for (const part of clock(zone).formatToParts(date)) parts[part.type] = part.value;
  return { year: parts.year!, month: Number(parts.month) - 1, day: parts.day!, hour: parts.hour!, minute: parts.minute!, period: parts.dayPeriod!.toUpperCase() };
}

function monthName(language: ReportLanguage, month: number, short: boolean): string {
  const locale = dayjs.Ls[language]!;
  const months = locale.months as string[];
  const shortMonths = (locale.monthsShort as string[] | undefined) ?? months.map((name) => name.slice(0, 3));
  return (short ? shortMonths : months)[month]!;
}

/**
 * An instant as reports print it: in the display zone, on the 12-hour clock whatever the user's
 * preference (the paper goes to readers with other preferences), "—" when missing or unreadable.
 * Spanish month names are lower case; the long form capitalises the month ("5 de Enero de 2026").
 *   es long "D [de] MMMM [de] YYYY, h:mm A"   short "D MMM YYYY, h:mm A"
 *   en long "MMMM D, YYYY, h:mm A"            short "MMM D, YYYY, h:mm A"
 */
export function reportDate(instant: InstantInput, zone: string, language: ReportLanguage, form: 'long' | 'short'): string {
  const parts = partsOf(instant, zone);
  if (!parts) return '—';
  const time = `${parts.hour}:${parts.minute} ${parts.period}`;
  const month = monthName(language, parts.month, form === 'short');
  if (language === 'en') return `${month} ${parts.day}, ${parts.year}, ${time}`;
  if (form === 'short') return `${parts.day} ${month} ${parts.year}, ${time}`;
  return `${parts.day} de ${month.charAt(0).toUpperCase()}${month.slice(1)} de ${parts.year}, ${time}`;
}

/** The start of the instant's day and of the next one in `zone`, as epoch milliseconds. */
export function dayBounds(now: InstantInput, zone: string): { start: number; end: number } {
  const day = (inZone(now, zone) ?? inZone(Date.now(), zone)!).startOf('day');
  return { start: day.valueOf(), end: day.add(1, 'day').valueOf() };
}
