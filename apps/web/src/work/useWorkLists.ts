import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { useMemo } from 'react';
import { workKeys, type ListAnswer, type WorkKind, type WorkListFilter } from './listQuery';
import type { Reminder, Task } from './records';
import { reminderApi, taskApi } from './workApi';
import { reminderMutationOptions, taskMutationOptions } from './workMutations';

const NO_ITEMS: never[] = [];

type ListFetch<Item> = (filter: WorkListFilter | undefined, signal: AbortSignal) => Promise<ListAnswer<Item>>;

function useWorkList<Item>(kind: WorkKind, fetchList: ListFetch<Item>, filter?: WorkListFilter) {
  const query = useQuery<ListAnswer<Item>>({
    queryKey: workKeys.mine(kind, filter),
    queryFn: ({ signal }) => fetchList(filter, signal),
  });
  return {
    items: query.data?.items ?? (NO_ITEMS as Item[]),
    totalItems: query.data?.totalItems ?? 0,
    isLoading: query.isLoading,
    isFetching: query.isFetching,
    error: query.error,
    refresh: query.refetch,
  };
}

export function useTaskMutations() {
  const client = useQueryClient();
  const options = useMemo(() => taskMutationOptions(client, taskApi), [client]);
  return {
    create: useMutation(options.create),
    update: useMutation(options.update),
    reorder: useMutation(options.reorder),
    complete: useMutation(options.complete),
    reopen: useMutation(options.reopen),
    remove: useMutation(options.remove),
  };
}

export function useReminderMutations() {
  const client = useQueryClient();
  const options = useMemo(() => reminderMutationOptions(client, reminderApi), [client]);
  return {
    create: useMutation(options.create),
    update: useMutation(options.update),
    reorder: useMutation(options.reorder),
    complete: useMutation(options.complete),
    reopen: useMutation(options.reopen),
    remove: useMutation(options.remove),
  };
}

/** The signed-in user's tasks (first 100) with every task change. */
export function useMyTasks(filter?: WorkListFilter) {
  return { ...useWorkList<Task>('tasks', taskApi.mine, filter), ...useTaskMutations() };
}

/** The signed-in user's reminders (first 100) with every reminder change. */
export function useMyReminders(filter?: WorkListFilter) {
  return { ...useWorkList<Reminder>('reminders', reminderApi.mine, filter), ...useReminderMutations() };
}
