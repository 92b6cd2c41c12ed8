import { useInfiniteQuery, useMutation, useQueryClient, type InfiniteData } from '@tanstack/react-query';
import { useCallback, useMemo } from 'react';
import { workKeys } from '../work/listQuery';
import { inboxApi, inboxKeys, type InboxBucket, type InboxCounts, type InboxEntry, type InboxPage } from './inboxApi';

const NO_COUNTS: InboxCounts = { overdue: 0, today: 0, week: 0, noDate: 0, total: 0 };

/** Entries in page order, each once: a page fetched after a change may repeat one. */
export function joinInboxPages(data: InfiniteData<InboxPage, string | undefined> | undefined): InboxEntry[] {
  const seen = new Set<string>();
  const entries: InboxEntry[] = [];
  for (const page of data?.pages ?? []) {
    for (const entry of page.items) {
      const key = `${entry.entityType}:${entry.entityPublicId}`;
      if (seen.has(key)) continue;
      seen.add(key);
      entries.push(entry);
    }
  }
  return entries;
}

/**
 * One bucket of the inbox, a cursor page at a time. The counts are the first page's: later pages
 * do not move them while the user scrolls. Stale after 30 s and fetched again when the window
 * comes back, since entries change with the clock.
 */
export function useInbox(bucket: InboxBucket) {
  const query = useInfiniteQuery<InboxPage, Error, InfiniteData<InboxPage, string | undefined>, ReturnType<typeof inboxKeys.bucket>, string | undefined>({
    queryKey: inboxKeys.bucket(bucket),
    queryFn: ({ pageParam, signal }) => inboxApi.page(bucket, pageParam, signal),
    initialPageParam: undefined,
    getNextPageParam: (last) => last.nextCursor ?? undefined,
    staleTime: 30_000,
    refetchOnWindowFocus: true,
  });
  const entries = useMemo(() => joinInboxPages(query.data), [query.data]);
  const counts = query.data?.pages[0]?.counts ?? NO_COUNTS;
  const { hasNextPage, isFetchingNextPage, fetchNextPage } = query;
  const loadMore = useCallback(() => {
    if (hasNextPage && !isFetchingNextPage) void fetchNextPage();
  }, [hasNextPage, isFetchingNextPage, fetchNextPage]);
  return { entries, counts, loadMore, query };
}

export type InboxAction = { kind: 'complete' } | { kind: 'acknowledge' } | { kind: 'snooze'; minutes: number };

/**
 * Acting on an entry. Success marks every inbox bucket and task list stale; a failure says
 * nothing and changes nothing, so the entry shows what it showed until the next fetch.
 */
export function useInboxAction() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: ({ entry, action }: { entry: InboxEntry; action: InboxAction }) => {
      if (action.kind === 'complete') return inboxApi.completeTask(entry);
      if (action.kind === 'snooze') return inboxApi.snooze(entry, action.minutes);
      return inboxApi.acknowledge(entry);
    },
    onSuccess: () =>
      Promise.all([client.invalidateQueries({ queryKey: inboxKeys.all }), client.invalidateQueries({ queryKey: workKeys.prefix('tasks') })]),
  });
}
