import { QueryClient, QueryObserver } from '@tanstack/react-query';
import { beforeEach, describe, expect, it, onTestFinished, vi } from 'vitest';
import { markAllRead, markRead, STREAM_OPENED, takeStreamEvent } from './notificationList';
import { notificationsApi } from './notificationsApi';
import { NOTIFICATIONS_KEY, type AppNotification, type NotificationList } from './records';

vi.mock('./notificationsApi', () => ({ notificationsApi: { unreadList: vi.fn(), markRead: vi.fn(), markAllRead: vi.fn() } }));
const api = vi.mocked(notificationsApi);

const note = (publicId: string): AppNotification => ({ publicId, type: 'reminder_due', title: publicId, createdAt: '2027-01-01T10:00:00Z', readAt: null });
const cached = (client: QueryClient) => client.getQueryData<NotificationList>(NOTIFICATIONS_KEY);

function clientWith(list: NotificationList) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  client.setQueryData(NOTIFICATIONS_KEY, list);
  return client;
}

beforeEach(() => vi.resetAllMocks());

describe('takeStreamEvent', () => {
  it.each([
    ['a notification', { name: 'notification', data: '{"publicId":"b","type":"task_due","title":"x","createdAt":"","readAt":null}' }, ['b', 'a'], 2],
    ['a dismissal', { name: 'dismissed', data: '{"publicIds":["a"]}' }, [], 0],
    ['data that is not JSON', { name: 'notification', data: '{"publicId":' }, ['a'], 1],
    ['a heartbeat with an empty object', { name: 'ping', data: '{}' }, ['a'], 1],
    ['a notification without an id', { name: 'notification', data: '{"title":"x"}' }, ['a'], 1],
  ])('%s', (_name, event, ids, count) => {
    const client = clientWith({ items: [note('a')], unreadCount: 1 });
    takeStreamEvent(client, event);
    expect(cached(client)!.items.map((item) => item.publicId)).toEqual(ids);
    expect(cached(client)!.unreadCount).toBe(count);
  });

  it('reads again when an event arrives while a read is under way, so its older answer cannot undo the event', async () => {
    const client = clientWith({ items: [], unreadCount: 0 });
    let answerStale!: (list: NotificationList) => void;
    api.unreadList.mockReturnValueOnce(new Promise((resolve) => (answerStale = resolve))).mockResolvedValueOnce({ items: [note('b')], unreadCount: 1 });
    // A screen showing the list: the read starts with it.
    const screen = new QueryObserver(client, { queryKey: NOTIFICATIONS_KEY, queryFn: ({ signal }) => notificationsApi.unreadList(signal) });
    const stop = screen.subscribe(() => undefined);
    await vi.waitFor(() => expect(api.unreadList).toHaveBeenCalledTimes(1));
    takeStreamEvent(client, { name: 'notification', data: JSON.stringify(note('b')) });
    answerStale({ items: [], unreadCount: 0 });
    onTestFinished(stop);
    await vi.waitFor(() => expect(cached(client)).toEqual({ items: [note('b')], unreadCount: 1 }));
    expect(api.unreadList).toHaveBeenCalledTimes(2);
  });

  it('reads the list again when the stream opens, since what came before it came over no stream', () => {
    const client = clientWith({ items: [note('a')], unreadCount: 1 });
    const refetch = vi.spyOn(client, 'invalidateQueries');
    takeStreamEvent(client, STREAM_OPENED);
    expect(refetch).toHaveBeenCalledWith({ queryKey: NOTIFICATIONS_KEY });
    expect(cached(client)).toEqual({ items: [note('a')], unreadCount: 1 });
  });
});

describe('marking read', () => {
  it('removes the item at once and refetches after the answer', async () => {
    const client = clientWith({ items: [note('a'), note('b')], unreadCount: 5 });
    const refetch = vi.spyOn(client, 'invalidateQueries');
    api.markRead.mockResolvedValue(null);
    await markRead(client, 'a');
    expect(api.markRead).toHaveBeenCalledWith('a');
    expect(cached(client)).toEqual({ items: [note('b')], unreadCount: 4 });
    expect(refetch).toHaveBeenCalledWith({ queryKey: NOTIFICATIONS_KEY });
  });

  it.each([
    ['one', (client: QueryClient) => markRead(client, 'a'), () => api.markRead],
    ['all', (client: QueryClient) => markAllRead(client), () => api.markAllRead],
  ])('puts the list back when marking %s fails', async (_name, mark, request) => {
    const before = { items: [note('a'), note('b')], unreadCount: 2 };
    const client = clientWith(before);
    let seenDuring: NotificationList | undefined;
    request().mockImplementation(async () => {
      seenDuring = cached(client);
      throw new Error('offline');
    });
    await mark(client);
    expect(seenDuring!.items.length).toBeLessThan(2);
    expect(cached(client)).toEqual(before);
  });

  it('does not let a fetch answered after the change bring the item back', async () => {
    const client = clientWith({ items: [note('a')], unreadCount: 1 });
    let answer!: (list: NotificationList) => void;
    api.unreadList.mockImplementationOnce(() => new Promise((resolve) => (answer = resolve)));
    const running = client.fetchQuery({ queryKey: NOTIFICATIONS_KEY, queryFn: () => notificationsApi.unreadList(), staleTime: 0 }).catch(() => undefined);
    api.markRead.mockResolvedValue(null);
    api.unreadList.mockResolvedValue({ items: [], unreadCount: 0 });
    await markRead(client, 'a');
    answer({ items: [note('a')], unreadCount: 1 });
    await running;
    expect(cached(client)!.items).toEqual([]);
  });
});
