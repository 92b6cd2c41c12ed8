/** The two "mine" lists: their parameters, cache keys and answers. */

import type { InfiniteData } from '@tanstack/react-query';

/** Items a list asks for at a time; further pages load as the user scrolls. */
export const PAGE_SIZE = 100;

export type WorkKind = 'tasks' | 'reminders';

/** What a screen filters a list by; absent values are not sent. */
export interface WorkListFilter {
  /** Sent as typed, also when empty, whenever the screen has a search box. */
  search?: string;
  groupId?: string | null;
  teamId?: string | null;
  assigneeId?: string | null;
  tagIds?: readonly string[];
  /** Only items due in this span (ISO instants, both ends included): a calendar's visible days. */
  dueFrom?: string;
  dueTo?: string;
}

/** The query string as sent (without the page's `offset`); it is also the last part of the cache key. */
export type WorkListParams = { limit: number } & Partial<Record<'search' | 'groupId' | 'teamId' | 'assigneeId' | 'tagIds' | 'dueFrom' | 'dueTo', string>>;

const presentId = (value: string | null | undefined): value is string => typeof value === 'string' && value !== '';

export function workListParams(filter: WorkListFilter = {}): WorkListParams {
  const params: WorkListParams = { limit: PAGE_SIZE };
  if (filter.search !== undefined) params.search = filter.search;
  if (presentId(filter.groupId)) params.groupId = filter.groupId;
  if (presentId(filter.teamId)) params.teamId = filter.teamId;
  if (presentId(filter.assigneeId)) params.assigneeId = filter.assigneeId;
  if (filter.tagIds && filter.tagIds.length > 0) params.tagIds = filter.tagIds.join(',');
  if (filter.dueFrom) params.dueFrom = filter.dueFrom;
  if (filter.dueTo) params.dueTo = filter.dueTo;
  return params;
}

export const workKeys = {
  /** Every cached query of the kind: what a change marks stale. */
  prefix: (kind: WorkKind) => [kind] as const,
  mine: (kind: WorkKind, filter?: WorkListFilter) => [kind, 'mine', workListParams(filter)] as const,
  item: (kind: WorkKind, id: string) => [kind, 'item', id] as const,
  checklist: (taskId: string) => ['task-checklist', taskId] as const,
  assignments: (taskId: string) => ['assignments', taskId] as const,
  notifications: ['notifications'] as const,
};

/** The client's form of a list response. */
export interface ListAnswer<T> {
  items: T[];
  totalItems: number;
}

export interface ListEnvelope<T> {
  data: T[];
  meta?: { totalItems?: number };
}

export function toListAnswer<T>(envelope: ListEnvelope<T>): ListAnswer<T> {
  const items = envelope.data;
  const total = envelope.meta?.totalItems;
  return { items, totalItems: typeof total === 'number' ? total : items.length };
}

/** A list as cached: the pages loaded so far, each under the offset it was asked for. */
export type ListPages<T> = InfiniteData<ListAnswer<T>, number>;

function isListAnswer(value: unknown): value is ListAnswer<unknown> {
  return value !== null && typeof value === 'object' && Array.isArray((value as ListAnswer<unknown>).items);
}

export function isListPages(value: unknown): value is ListPages<unknown> {
  const pages = value !== null && typeof value === 'object' ? (value as ListPages<unknown>).pages : undefined;
  return Array.isArray(pages) && pages.every(isListAnswer);
}

/** A cached list of one page, as the first fetch leaves it. */
export function firstPage<T>(items: T[], totalItems = items.length): ListPages<T> {
  return { pages: [{ items, totalItems }], pageParams: [0] };
}

/** Where the next page starts, or nothing when the last page reached the total. */
export function nextOffset(lastPage: ListAnswer<unknown>, lastOffset: number): number | undefined {
  const reached = lastOffset + lastPage.items.length;
  return lastPage.items.length > 0 && reached < lastPage.totalItems ? reached : undefined;
}

/**
 * The loaded pages as one list. An item can appear on two pages when the list changed between
 * their fetches (a completion moves it back); it is shown once, where it was first seen. The
 * total is the newest page's, as the server counted it last.
 */
export function joinPages<T extends { publicId: string }>(data: ListPages<T> | undefined): ListAnswer<T> {
  if (!data || data.pages.length === 0) return { items: [], totalItems: 0 };
  const seen = new Set<string>();
  const items: T[] = [];
  for (const page of data.pages) {
    for (const item of page.items) {
      if (seen.has(item.publicId)) continue;
      seen.add(item.publicId);
      items.push(item);
    }
  }
  return { items, totalItems: data.pages[data.pages.length - 1]!.totalItems };
}
