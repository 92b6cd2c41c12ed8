import { useQuery, useQueryClient, type QueryClient } from '@tanstack/react-query';
import { useCallback, useMemo } from 'react';
import { applyListEvent, listEventOf, withoutNotification } from './listMerge';
import { notificationsApi } from './notificationsApi';
import { isUnread, NOTIFICATIONS_KEY, type NotificationList } from './records';
import type { StreamEvent } from './eventDecoder';

/** The unread list every notification screen reads: polled while the page is visible, refetched on focus. */
export function useNotificationList() {
  const query = useQuery({
    queryKey: NOTIFICATIONS_KEY,
    queryFn: ({ signal }) => notificationsApi.unreadList(signal),
    refetchInterval: 30_000,
    // A hidden page (a minimised window) stops polling; the stream still keeps it current.
    refetchIntervalInBackground: false,
    refetchOnWindowFocus: 'always',
    retry: 1,
  });
  const list = query.data;
  const unread = useMemo(() => list?.items.filter(isUnread) ?? [], [list]);
  return { unread, unreadCount: list?.unreadCount ?? 0, isLoading: query.isLoading, refresh: query.refetch };
}

/**
 * The client's own event, handed to every window when the stream (re)opens: notices created before
 * it was open (between the first read and the connection, or while it was down) came over no
 * stream, so the list is read again.
 */
export const STREAM_OPENED: StreamEvent = { name: 'vorandell:stream-opened', data: '{}' };

/** Writes one stream event into the cached list; data that is not JSON, or not ours, is skipped silently. */
export function takeStreamEvent(client: QueryClient, event: StreamEvent): void {
  if (event.name === STREAM_OPENED.name) {
    void client.invalidateQueries({ queryKey: NOTIFICATIONS_KEY });
    return;
  }
  let data: unknown;
  try {
    data = JSON.parse(event.data);
  } catch {
    return;
  }
  const change = listEventOf(event.name, data);
  if (!change) return;
  client.setQueryData<NotificationList>(NOTIFICATIONS_KEY, (list) => applyListEvent(list, change));
  // A read under way may have been answered before this change was written, and its answer would
  // undo it: it is cancelled for a new read, which sees the change (it is sent once written).
  if (client.isFetching({ queryKey: NOTIFICATIONS_KEY }) > 0) void client.invalidateQueries({ queryKey: NOTIFICATIONS_KEY });
}

/**
 * Optimistic: the list changes at once and a failure puts it back without a word. Running fetches
 * are cancelled first, so an answer sent before the change cannot bring the notification back.
 */
async function markOptimistically(client: QueryClient, change: (list: NotificationList | undefined) => NotificationList | undefined, send: () => Promise<unknown>) {
  await client.cancelQueries({ queryKey: NOTIFICATIONS_KEY });
  const before = client.getQueryData<NotificationList>(NOTIFICATIONS_KEY);
  client.setQueryData<NotificationList>(NOTIFICATIONS_KEY, change(before));
  try {
    await send();
  } catch {
    client.setQueryData<NotificationList>(NOTIFICATIONS_KEY, before);
  } finally {
    void client.invalidateQueries({ queryKey: NOTIFICATIONS_KEY });
  }
}

export const markRead = (client: QueryClient, publicId: string) =>
  markOptimistically(client, (list) => withoutNotification(list, publicId), () => notificationsApi.markRead(publicId));

export const markAllRead = (client: QueryClient) =>
  markOptimistically(client, (list) => (list ? { items: [], unreadCount: 0 } : list), () => notificationsApi.markAllRead());

export function useMarkRead() {
  const client = useQueryClient();
  return {
    markRead: useCallback((publicId: string) => markRead(client, publicId), [client]),
    markAllRead: useCallback(() => markAllRead(client), [client]),
  };
}
