/** The two "mine" lists: their parameters, cache keys and answers. */

/** Only the first page is ever loaded; nothing asks for more. */
export const LIST_LIMIT = 100;

export type WorkKind = 'tasks' | 'reminders';

/** What a screen filters a list by; absent values are not sent. */
export interface WorkListFilter {
  /** Sent as typed, also when empty, whenever the screen has a search box. */
  search?: string;
  groupId?: string | null;
  teamId?: string | null;
  assigneeId?: string | null;
  tagIds?: readonly string[];
}

/** The query string as sent; it is also the last part of the cache key. */
export type WorkListParams = { limit: number } & Partial<Record<'search' | 'groupId' | 'teamId' | 'assigneeId' | 'tagIds', string>>;

const presentId = (value: string | null | undefined): value is string => typeof value === 'string' && value !== '';

export function workListParams(filter: WorkListFilter = {}): WorkListParams {
  const params: WorkListParams = { limit: LIST_LIMIT };
  if (filter.search !== undefined) params.search = filter.search;
  if (presentId(filter.groupId)) params.groupId = filter.groupId;
  if (presentId(filter.teamId)) params.teamId = filter.teamId;
  if (presentId(filter.assigneeId)) params.assigneeId = filter.assigneeId;
  if (filter.tagIds && filter.tagIds.length > 0) params.tagIds = filter.tagIds.join(',');
  return params;
}

export const workKeys = {
  /** Every cached query of the kind: what a change marks stale. */
  prefix: (kind: WorkKind) => [kind] as const,
  mine: (kind: WorkKind, filter?: WorkListFilter) => [kind, 'mine', workListParams(filter)] as const,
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

export function isListAnswer(value: unknown): value is ListAnswer<unknown> {
  return value !== null && typeof value === 'object' && Array.isArray((value as ListAnswer<unknown>).items);
}
