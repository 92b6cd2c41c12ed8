import type { MutationOptions, QueryClient } from '@tanstack/react-query';
import { dropItem, editCachedLists, editItem, restoreCachedLists, type ItemsEdit, type ListSnapshot } from './cachedLists';
import { workKeys, type WorkKind } from './listQuery';
import type { ReminderApi, TaskApi, WorkItemApi } from './workApi';
import type { ReminderPartialBody, ReminderReorderBody, ReminderSaveBody, TaskPartialBody, TaskReorderBody, TaskSaveBody } from './records';

export interface ItemChange<Body> {
  id: string;
  body: Body;
}

export type WorkMutationOptions<Variables> = MutationOptions<unknown, Error, Variables, ListSnapshot | undefined>;

/** The status complete and reopen show at once. */
const STATUS_AFTER = {
  tasks: { complete: 'done', reopen: 'todo' },
  reminders: { complete: 'completed', reopen: 'pending' },
} as const satisfies Record<WorkKind, { complete: string; reopen: string }>;

/** Fields of a task update shown at once; anything else waits for the refetch. */
const TASK_FIELDS_SHOWN_AT_ONCE = ['status', 'priority', 'title', 'description', 'progress', 'checklistMode'] as const;

function pick(source: object, fields: readonly string[]): Record<string, unknown> {
  return Object.fromEntries(fields.filter((field) => field in source).map((field) => [field, (source as Record<string, unknown>)[field]]));
}

function markStale(client: QueryClient, kind: WorkKind, withNotifications: boolean): Promise<unknown> {
  return Promise.all([
    client.invalidateQueries({ queryKey: workKeys.prefix(kind) }),
    withNotifications ? client.invalidateQueries({ queryKey: workKeys.notifications }) : undefined,
  ]);
}

/**
 * A change shown in every cached list at once and undone if the server refuses it. Whatever
 * the outcome, the lists and the notifications are fetched again so the server's records
 * replace the optimistic ones.
 */
function optimistic<Variables>(
  client: QueryClient,
  kind: WorkKind,
  send: (variables: Variables) => Promise<unknown>,
  edit: (variables: Variables) => ItemsEdit,
): WorkMutationOptions<Variables> {
  return {
    mutationFn: send,
    onMutate: (variables) => editCachedLists(client, workKeys.prefix(kind), edit(variables)),
    onError: (_error, _variables, snapshot) => {
      if (snapshot) restoreCachedLists(client, snapshot);
    },
    onSettled: () => markStale(client, kind, true),
  };
}

/** A change the lists show only after the refetch; a failure leaves them as they were. */
function refetchedOnSuccess<Variables>(
  client: QueryClient,
  kind: WorkKind,
  send: (variables: Variables) => Promise<unknown>,
): WorkMutationOptions<Variables> {
  return { mutationFn: send, onSuccess: () => markStale(client, kind, false) };
}

function setStatus(status: string) {
  return (id: string) => editItem(id, (item) => ({ ...item, status }));
}

function sharedMutations<SaveBody, PartialBody, ReorderBody extends object>(
  client: QueryClient,
  kind: WorkKind,
  api: WorkItemApi<unknown, SaveBody, PartialBody, ReorderBody>,
) {
  return {
    create: refetchedOnSuccess<SaveBody>(client, kind, (body) => api.create(body)),
    remove: optimistic<string>(client, kind, (id) => api.remove(id), dropItem),
    complete: optimistic<string>(client, kind, (id) => api.complete(id), setStatus(STATUS_AFTER[kind].complete)),
    reopen: optimistic<string>(client, kind, (id) => api.reopen(id), setStatus(STATUS_AFTER[kind].reopen)),
    // A reorder that carries only a due date keeps the old date on screen until the refetch.
    reorder: optimistic<ItemChange<ReorderBody>>(
      client,
      kind,
      ({ id, body }) => api.reorder(id, body),
      ({ id, body }) => editItem(id, (item) => ({ ...item, ...pick(body, ['position', 'status']) })),
    ),
  };
}

export function taskMutationOptions(client: QueryClient, api: TaskApi) {
  return {
    ...sharedMutations<TaskSaveBody, TaskPartialBody, TaskReorderBody>(client, 'tasks', api),
    update: optimistic<ItemChange<TaskSaveBody | TaskPartialBody>>(
      client,
      'tasks',
      ({ id, body }) => api.update(id, body),
      ({ id, body }) => editItem(id, (item) => ({ ...item, ...pick(body, TASK_FIELDS_SHOWN_AT_ONCE) })),
    ),
  };
}

export function reminderMutationOptions(client: QueryClient, api: ReminderApi) {
  return {
    ...sharedMutations<ReminderSaveBody, ReminderPartialBody, ReminderReorderBody>(client, 'reminders', api),
    update: refetchedOnSuccess<ItemChange<ReminderSaveBody | ReminderPartialBody>>(client, 'reminders', ({ id, body }) =>
      api.update(id, body),
    ),
  };
}
