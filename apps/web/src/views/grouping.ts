import dayjs from 'dayjs';
import type { Lane, LaneColor, ViewItem } from './viewItem';

export const GROUP_BY = ['none', 'date', 'status', 'priority', 'tag', 'group', 'team', 'assignee'] as const;
export type GroupBy = (typeof GROUP_BY)[number];

export const DATE_LANES = ['overdue', 'today', 'tomorrow', 'week', 'later', 'none', 'done'] as const;
export type DateLane = (typeof DATE_LANES)[number];

const DATE_LANE_LOOK: Record<DateLane, { color: LaneColor; icon: string }> = {
  overdue: { color: 'error', icon: 'lane.overdue' },
  today: { color: 'warning', icon: 'lane.today' },
  tomorrow: { color: 'primary', icon: 'lane.tomorrow' },
  week: { color: 'info', icon: 'lane.week' },
  later: { color: 'secondary', icon: 'lane.later' },
  none: { color: 'secondary', icon: 'lane.later' },
  done: { color: 'success', icon: 'lane.done' },
};

/** What a screen tells the grouping: labels, names by id, and how statuses are ordered. */
export interface GroupingOptions {
  groupBy: string;
  /** The display time zone: day boundaries are taken there. */
  zone: string;
  now: number;
  dateLabels: Record<DateLane, string>;
  noneLabel: string;
  statusLabels?: Record<string, string>;
  statusOrder?: readonly string[];
  statusColors?: Record<string, LaneColor>;
  /** Ordered status lanes stay when empty (the task board). */
  keepEmptyOrderedStatuses?: boolean;
  priorityLabels?: Record<string, string>;
  groupNames?: Record<string, string>;
  teamNames?: Record<string, string>;
  assigneeNames?: Record<string, string>;
}

/** Inside a lane: position ascending (missing counts as 0), then due ascending, undated last. */
export function byPositionThenDue<T extends Pick<ViewItem, 'position' | 'dueAt'>>(a: T, b: T): number {
  const byPosition = (a.position ?? 0) - (b.position ?? 0);
  if (byPosition !== 0) return byPosition;
  if (a.dueAt === b.dueAt) return 0;
  if (a.dueAt === null) return 1;
  if (b.dueAt === null) return -1;
  return Date.parse(a.dueAt) - Date.parse(b.dueAt);
}

/** Lanes in order of first appearance of their keys. */
function byFirstAppearance<Raw>(
  items: ViewItem<Raw>[],
  keysOf: (item: ViewItem<Raw>) => string[],
  look: (key: string) => Omit<Lane<Raw>, 'key' | 'items'>,
): Lane<Raw>[] {
  const lanes = new Map<string, Lane<Raw>>();
  for (const item of items) {
    for (const key of keysOf(item)) {
      if (!lanes.has(key)) lanes.set(key, { key, ...look(key), items: [] });
      lanes.get(key)!.items.push(item);
    }
  }
  return [...lanes.values()];
}

function dateLaneOf(item: ViewItem, bounds: number[]): DateLane {
  if (item.done) return 'done';
  if (!item.dueAt) return 'none';
  const due = Date.parse(item.dueAt);
  const [today, tomorrow, dayAfter, week] = bounds as [number, number, number, number];
  if (due < today) return 'overdue';
  if (due < tomorrow) return 'today';
  if (due < dayAfter) return 'tomorrow';
  if (due < week) return 'week';
  return 'later';
}

function dateLanes<Raw>(items: ViewItem<Raw>[], options: GroupingOptions): Lane<Raw>[] {
  const start = dayjs(options.now).tz(options.zone).startOf('day');
  const bounds = [0, 1, 2, 7].map((days) => start.add(days, 'day').valueOf());
  const lanes = new Map<DateLane, ViewItem<Raw>[]>();
  for (const item of items) {
    const lane = dateLaneOf(item, bounds);
    lanes.set(lane, [...(lanes.get(lane) ?? []), item]);
  }
  return DATE_LANES.filter((key) => lanes.has(key)).map((key) => ({
    key,
    label: options.dateLabels[key],
    ...DATE_LANE_LOOK[key],
    items: lanes.get(key)!,
  }));
}

function statusLanes<Raw>(items: ViewItem<Raw>[], options: GroupingOptions): Lane<Raw>[] {
  const order = options.statusOrder ?? [];
  const look = (key: string) => ({
    label: options.statusLabels?.[key] ?? key,
    color: options.statusColors?.[key] ?? ('primary' as const),
  });
  const found = byFirstAppearance(items, (item) => [item.status || 'none'], look);
  const ordered = order.map((key) => found.find((lane) => lane.key === key) ?? { key, ...look(key), items: [] });
  const rest = found.filter((lane) => !order.includes(lane.key));
  return [...ordered.filter((lane) => lane.items.length > 0 || options.keepEmptyOrderedStatuses), ...rest];
}

function byId<Raw>(items: ViewItem<Raw>[], idOf: (item: ViewItem<Raw>) => string | null, names: Record<string, string> | undefined, noneLabel: string) {
  return byFirstAppearance(
    items,
    (item) => [idOf(item) ?? 'none'],
    (key) => ({ label: key === 'none' ? noneLabel : (names?.[key] ?? key), color: 'secondary' }),
  );
}

/** Assignee names the items carry themselves, by assignee id. */
function namesCarried(items: ViewItem[]): Record<string, string> {
  return Object.fromEntries(items.flatMap((item) => (item.assigneeId && item.assigneeName ? [[item.assigneeId, item.assigneeName]] : [])));
}

/**
 * Items into lanes by one of the view's group-by keys (an unknown key groups by date), each lane
 * sorted by position, then due.
 */
export function groupItems<Raw>(items: ViewItem<Raw>[], options: GroupingOptions): Lane<Raw>[] {
  const lanes = ((): Lane<Raw>[] => {
    switch (options.groupBy) {
      case 'none':
        return [{ key: 'all', label: '', color: 'primary', items: [...items] }];
      case 'status':
        return statusLanes(items, options);
      case 'priority':
        return byFirstAppearance(items, (item) => [item.priority], (key) => ({ label: options.priorityLabels?.[key] ?? key, color: 'warning' }));
      case 'group':
        return byId(items, (item) => item.groupId, options.groupNames, options.noneLabel);
      case 'team':
        return byId(items, (item) => item.teamId, options.teamNames, options.noneLabel);
      case 'assignee':
        return byId(items, (item) => item.assigneeId, { ...namesCarried(items), ...options.assigneeNames }, options.noneLabel);
      case 'tag': {
        const tagNames = Object.fromEntries(items.flatMap((item) => item.tags.map((tag) => [`tag:${tag.publicId}`, tag.name])));
        return byFirstAppearance(
          items,
          (item) => (item.tags.length > 0 ? item.tags.map((tag) => `tag:${tag.publicId}`) : ['none']),
          (key) => ({ label: key === 'none' ? options.noneLabel : (tagNames[key] ?? key), color: 'secondary' }),
        );
      }
      default:
        return dateLanes(items, options);
    }
  })();
  return lanes.map((lane) => ({ ...lane, items: [...lane.items].sort(byPositionThenDue) }));
}
