import dayjs from 'dayjs';
import type { ViewItem } from './viewItem';

export interface TimelineColumn<Raw> {
  /** The calendar date YYYY-MM-DD in the display zone, or null for the undated items. */
  date: string | null;
  items: ViewItem<Raw>[];
}

/** One column per day that has items, in date order, then one for undated items; position order inside. */
export function timelineColumns<Raw>(items: readonly ViewItem<Raw>[], zone: string): TimelineColumn<Raw>[] {
  const byDate = new Map<string | null, ViewItem<Raw>[]>();
  for (const item of items) {
    const date = item.dueAt ? dayjs(item.dueAt).tz(zone).format('YYYY-MM-DD') : null;
    byDate.set(date, [...(byDate.get(date) ?? []), item]);
  }
  const dates = [...byDate.keys()].filter((date): date is string => date !== null).sort();
  const columns: (string | null)[] = byDate.has(null) ? [...dates, null] : dates;
  return columns.map((date) => ({ date, items: [...byDate.get(date)!].sort((a, b) => (a.position ?? 0) - (b.position ?? 0)) }));
}

export type SortDirection = 'asc' | 'desc';

/** Rows sorted by a column's value: numbers as numbers, texts by the language's collation; empty values last. */
export function sortRows<T>(rows: readonly T[], valueOf: (row: T) => string | number | null | undefined, direction: SortDirection, language: string): T[] {
  const collator = new Intl.Collator(language, { numeric: true, sensitivity: 'base' });
  const sign = direction === 'asc' ? 1 : -1;
  return [...rows].sort((a, b) => {
    const x = valueOf(a);
    const y = valueOf(b);
    const xEmpty = x === null || x === undefined || x === '';
    const yEmpty = y === null || y === undefined || y === '';
    if (xEmpty || yEmpty) return xEmpty === yEmpty ? 0 : xEmpty ? 1 : -1;
    if (typeof x === 'number' && typeof y === 'number') return sign * (x - y);
    return sign * collator.compare(String(x), String(y));
  });
}
