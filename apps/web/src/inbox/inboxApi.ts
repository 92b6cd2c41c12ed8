import { http, unwrap } from '../core/api/http';

export const INBOX_BUCKETS = ['today', 'overdue', 'week', 'no_date', 'all'] as const;
export type InboxBucket = (typeof INBOX_BUCKETS)[number];

export const INBOX_PAGE_SIZE = 50;

export interface InboxEntry {
  /** `task`; any other value is a reminder, and is echoed back unchanged in requests. */
  entityType: string;
  entityPublicId: string;
  title: string;
  priority?: string | null;
  state: string;
  dueAtUtc: string | null;
  groupName: string | null;
  teamName: string | null;
  voiceNoteCount: number;
  attachmentCount: number;
  progress: number | null;
}

export interface InboxCounts {
  overdue: number;
  today: number;
  week: number;
  noDate: number;
  total: number;
}

export interface InboxPage {
  items: InboxEntry[];
  counts: InboxCounts;
  nextCursor?: string | null;
}

export const inboxKeys = {
  all: ['inbox'] as const,
  bucket: (bucket: InboxBucket) => ['inbox', bucket] as const,
};

const entryPath = (entry: Pick<InboxEntry, 'entityType' | 'entityPublicId'>) =>
  `/inbox/${encodeURIComponent(entry.entityType)}/${encodeURIComponent(entry.entityPublicId)}`;

export const inboxApi = {
  page: (bucket: InboxBucket, cursor: string | undefined, signal?: AbortSignal) =>
    unwrap<InboxPage>(http.get('/inbox', { params: { bucket, limit: INBOX_PAGE_SIZE, ...(cursor ? { cursor } : {}) }, signal })),
  acknowledge: (entry: InboxEntry) => http.post(`${entryPath(entry)}/acknowledge`),
  snooze: (entry: InboxEntry, minutes: number) => http.post(`${entryPath(entry)}/snooze`, { minutes }),
  completeTask: (entry: InboxEntry) => http.post(`/tasks/${encodeURIComponent(entry.entityPublicId)}/complete`, {}),
};

export const isTaskEntry = (entry: Pick<InboxEntry, 'entityType'>) => entry.entityType === 'task';

/** Where activating an entry leads: the task or reminder screen with the item named. */
export function entryAddress(entry: Pick<InboxEntry, 'entityType' | 'entityPublicId'>): string {
  const id = encodeURIComponent(entry.entityPublicId);
  return isTaskEntry(entry) ? `/tasks?taskId=${id}` : `/reminders?reminderId=${id}`;
}

const STATES: Record<string, { key: string; color: 'default' | 'warning' | 'error' | 'info' | 'secondary' }> = {
  pending: { key: 'pending', color: 'default' },
  due_soon: { key: 'dueSoon', color: 'warning' },
  overdue: { key: 'overdue', color: 'error' },
  snoozed: { key: 'snoozed', color: 'info' },
  acknowledged: { key: 'acknowledged', color: 'secondary' },
  done: { key: 'done', color: 'default' },
  dismissed: { key: 'dismissed', color: 'default' },
};

/** The chip of a state; one this client does not know reads as pending. */
export function stateChip(state: string): { labelKey: string; color: (typeof STATES)[string]['color'] } {
  const known = Object.hasOwn(STATES, state) ? STATES[state]! : STATES.pending!;
  return { labelKey: `inbox.state.${known.key}`, color: known.color };
}
