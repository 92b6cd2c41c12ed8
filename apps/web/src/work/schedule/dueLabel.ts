import type { Formatters } from '../../core/i18n/hooks';

export interface DueLabel {
  text: string;
  overdue: boolean;
}

const MINUTE = 60_000;

/**
 * The short label of a due instant beside a row or card: minutes or whole hours while it is close
 * (or overdue, also beyond a day: "50h"), the date further ahead — a date-time on task cards.
 * `now` is the shared minute tick, so the label moves without a refetch.
 */
export function dueLabel(
  dueAtUtc: string,
  now: number,
  formatters: Pick<Formatters, 'date' | 'dateTime'>,
  zone: string,
  { withTime = false } = {},
): DueLabel {
  const minutes = Math.trunc((Date.parse(dueAtUtc) - now) / MINUTE);
  const distance = Math.abs(minutes);
  if (minutes < 0 || distance < 1440) {
    return { text: distance < 60 ? `${distance}m` : `${Math.trunc(distance / 60)}h`, overdue: minutes < 0 };
  }
  return { text: withTime ? formatters.dateTime(dueAtUtc, zone, true) : formatters.date(dueAtUtc, zone, true), overdue: false };
}
