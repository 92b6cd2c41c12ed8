import { inZone } from '../../core/i18n/formats';

/** Repetition as the editors' controls hold it; the rule text is built from it and parsed into it. */
export const FREQUENCIES = ['daily', 'weekly', 'monthly', 'yearly'] as const;
export type Frequency = (typeof FREQUENCIES)[number];

/** Monday to Sunday: the order of the day toggles. */
export const WEEKDAYS = ['MO', 'TU', 'WE', 'TH', 'FR', 'SA', 'SU'] as const;
export type Weekday = (typeof WEEKDAYS)[number];

export type EndMode = 'never' | 'until' | 'count';

export interface RecurrenceParts {
  preset: Frequency;
  interval: number;
  /** In the order they were switched on (weekly only). */
  weekdays: Weekday[];
  endMode: EndMode;
  /** Calendar date YYYY-MM-DD. */
  until: string | null;
  count: number | null;
}

export const DEFAULT_PARTS: RecurrenceParts = {
  preset: 'weekly',
  interval: 1,
  weekdays: [],
  endMode: 'never',
  until: null,
  count: null,
};

/** Sunday first, as Date.getDay() counts. */
const BY_DAY_INDEX: Weekday[] = ['SU', 'MO', 'TU', 'WE', 'TH', 'FR', 'SA'];

/**
 * The calendar date of the due instant in the item's own zone, where the service expands the
 * rule: an item due Monday 23:30 in Mexico City is a Monday item, although it is Tuesday in UTC.
 */
export function dueDate(dueAtUtc: string | null | undefined, zone: string | null | undefined): string | null {
  if (!dueAtUtc) return null;
  const local = inZone(dueAtUtc, zone || 'UTC');
  return local ? local.format('YYYY-MM-DD') : null;
}

export function weekdayOf(date: string): Weekday {
  const [year, month, day] = date.split('-').map(Number);
  return BY_DAY_INDEX[new Date(Date.UTC(year!, month! - 1, day!)).getUTCDay()]!;
}

/** The default parts with this frequency; a weekly rule starts on the due date's weekday. */
export function defaultParts(preset: Frequency, dueAtUtc: string | null | undefined, zone: string | null | undefined): RecurrenceParts {
  const date = dueDate(dueAtUtc, zone);
  return { ...DEFAULT_PARTS, preset, weekdays: preset === 'weekly' && date ? [weekdayOf(date)] : [] };
}

/** A weekly rule with no days and a known due date gets the due date's weekday. */
export function withDueWeekday(parts: RecurrenceParts, dueAtUtc: string | null | undefined, zone: string | null | undefined): RecurrenceParts {
  const date = dueDate(dueAtUtc, zone);
  if (parts.preset !== 'weekly' || parts.weekdays.length > 0 || !date) return parts;
  return { ...parts, weekdays: [weekdayOf(date)] };
}

export function buildRule(parts: RecurrenceParts): string {
  const pieces = [`FREQ=${parts.preset.toUpperCase()}`];
  if (parts.interval > 1) pieces.push(`INTERVAL=${parts.interval}`);
  if (parts.preset === 'weekly' && parts.weekdays.length > 0) pieces.push(`BYDAY=${parts.weekdays.join(',')}`);
  // The service reads the date as the whole local day in the item's zone; the suffix is the fixed
  // end-of-day form of the rule text.
  if (parts.endMode === 'until' && parts.until) pieces.push(`UNTIL=${parts.until.replaceAll('-', '')}T235959Z`);
  else if (parts.endMode === 'count' && parts.count && parts.count > 0) pieces.push(`COUNT=${parts.count}`);
  return pieces.join(';');
}

const ALLOWED_KEYS = new Set(['FREQ', 'INTERVAL', 'BYDAY', 'UNTIL', 'COUNT', 'WKST']);
const WHOLE_NUMBER = /^\d+$/;

/** A whole number ≥ 1 written in plain digits ("2.5", "1e2" and "0x10" are not). */
function positiveWhole(text: string): number | null {
  if (!WHOLE_NUMBER.test(text)) return null;
  const value = Number(text);
  return Number.isSafeInteger(value) && value >= 1 ? value : null;
}

function calendarDate(text: string): string | null {
  const match = /^(\d{4})(\d{2})(\d{2})/.exec(text);
  if (!match) return null;
  const [, year, month, day] = match;
  const date = new Date(Date.UTC(Number(year), Number(month) - 1, Number(day)));
  const real = date.getUTCFullYear() === Number(year) && date.getUTCMonth() === Number(month) - 1 && date.getUTCDate() === Number(day);
  return real ? `${year}-${month}-${day}` : null;
}

/** The parts of a rule text of the product's subset, or null when the text is not such a rule. */
export function parseRule(text: string | null | undefined): RecurrenceParts | null {
  const body = (text ?? '').trim().replace(/^rrule:/i, '');
  if (body === '') return null;
  const values = new Map<string, string>();
  for (const piece of body.split(';')) {
    const equals = piece.indexOf('=');
    if (equals <= 0) return null;
    values.set(piece.slice(0, equals).toUpperCase(), piece.slice(equals + 1).split('=')[0]!.toUpperCase());
  }
  if ([...values.keys()].some((key) => !ALLOWED_KEYS.has(key))) return null;

  const preset = values.get('FREQ')?.toLowerCase();
  if (!FREQUENCIES.includes(preset as Frequency)) return null;
  const interval = values.has('INTERVAL') ? positiveWhole(values.get('INTERVAL')!) : 1;
  if (interval === null) return null;
  const weekdays = (values.get('BYDAY') ?? '')
    .split(',')
    .filter((code): code is Weekday => (WEEKDAYS as readonly string[]).includes(code));

  const parts: RecurrenceParts = { ...DEFAULT_PARTS, preset: preset as Frequency, interval, weekdays };
  if (values.has('UNTIL')) {
    const until = calendarDate(values.get('UNTIL')!);
    return until ? { ...parts, endMode: 'until', until } : null;
  }
  if (values.has('COUNT')) {
    const count = positiveWhole(values.get('COUNT')!);
    return count ? { ...parts, endMode: 'count', count } : null;
  }
  return parts;
}

export type QuickKind = 'none' | 'daily' | 'weekly' | 'custom';

/** What the quick repeat control shows for a rule. */
export function quickKind(rule: string | null | undefined): QuickKind {
  if (!rule) return 'none';
  const parts = parseRule(rule);
  if (!parts) return 'custom';
  const simple = parts.interval === 1 && parts.endMode === 'never';
  if (simple && (parts.preset === 'daily' || parts.preset === 'weekly')) return parts.preset;
  return 'custom';
}
