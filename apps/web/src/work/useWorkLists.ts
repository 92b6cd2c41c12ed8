import { useInfiniteQuery, useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { useCallback, useEffect, useMemo } from 'react';
import { joinPages, nextOffset, workKeys, type ListAnswer, type ListPages, type WorkKind, type WorkListFilter } from './listQuery';
import type { Reminder, Task } from './records';
import { reminderApi, taskApi } from './workApi';
import { reminderMutationOptions, taskMutationOptions } from './workMutations';

type ListFetch<Item> = (filter: WorkListFilter | undefined, signal: AbortSignal, offset: number) => Promise<ListAnswer<Item>>;

/**
 * A "mine" list loaded a page at a time. `totalItems` is the server's count, so a screen can say
 * how much is not loaded yet; `loadMore` asks for the next page unless one is on its way.
 */
function useWorkList<Item extends { publicId: string }>(kind: WorkKind, fetchList: ListFetch<Item>, filter?: WorkListFilter) {
  const query = useInfiniteQuery<ListAnswer<Item>, Error, ListPages<Item>, ReturnType<typeof workKeys.mine>, number>({
    queryKey: workKeys.mine(kind, filter),
    queryFn: ({ signal, pageParam }) => fetchList(filter, signal, pageParam),
    initialPageParam: 0,
    getNextPageParam: (lastPage, _pages, lastOffset) => nextOffset(lastPage, lastOffset),
  });
  const { items, totalItems } = useMemo(() => joinPages(query.data), [query.data]);
  const { hasNextPage, isFetchingNextPage, fetchNextPage } = query;
  const loadMore = useCallback(() => {
    if (hasNextPage && !isFetchingNextPage) void fetchNextPage();
  }, [hasNextPage, isFetchingNextPage, fetchNextPage]);
  return {
    items,
    totalItems,
    hasMore: hasNextPage,
    isLoadingMore: isFetchingNextPage,
    loadMore,
    isLoading: query.isLoading,
    isFetching: query.isFetching,
    error: query.error,
    refresh: query.refetch,
  };
}

/**
 * Keeps loading pages while `wanted` says the loaded items are not yet enough: a screen that counts
 * or places every item (a calendar month, the open work of a user) must not stop at the first page.
 * A failed page stops it until the next refresh.
 */
export function useRemainingPages<Item>(
  list: { items: Item[]; hasMore: boolean; isLoadingMore: boolean; error: unknown; loadMore(): void },
  wanted: (items: Item[]) => boolean = () => true,
) {
  const { items, hasMore, isLoadingMore, error, loadMore } = list;
  const more = hasMore && !isLoadingMore && !error && wanted(items);
  useEffect(() => {
    if (more) loadMore();
  }, [more, loadMore]);
}

/** One item by id: a link can open an item that no loaded page holds. */
function useWorkItem<Item>(kind: WorkKind, fetchItem: (id: string, signal: AbortSignal) => Promise<Item>, id: string | null) {
  return useQuery({
    queryKey: workKeys.item(kind, id ?? ''),
    queryFn: ({ signal }) => fetchItem(id!, signal),
    enabled: Boolean(id),
    retry: false,
  });
}

export const useTask = (id: string | null) => useWorkItem<Task>('tasks', taskApi.get, id);
export const useReminder = (id: string | null) => useWorkItem<Reminder>('reminders', reminderApi.get, id);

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

/** The signed-in user's tasks, a page at a time, with every task change. */
export function useMyTasks(filter?: WorkListFilter) {
  return { ...useWorkList<Task>('tasks', taskApi.mine, filter), ...useTaskMutations() };
}

/** The signed-in user's reminders, a page at a time, with every reminder change. */
export function useMyReminders(filter?: WorkListFilter) {
  return { ...useWorkList<Reminder>('reminders', reminderApi.mine, filter), ...useReminderMutations() };
}
