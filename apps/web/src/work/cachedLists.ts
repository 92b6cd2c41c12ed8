import type { QueryClient, QueryKey } from '@tanstack/react-query';
import { isListAnswer, type ListAnswer } from './listQuery';

/** Every cached list under a prefix as it was before an optimistic change. */
export type ListSnapshot = ReadonlyArray<readonly [QueryKey, ListAnswer<unknown>]>;

export type ItemsEdit = (items: readonly unknown[]) => unknown[];

/**
 * Shows a change in every cached list under the prefix before the server answers. Running
 * fetches are cancelled first so that an answer sent before the change cannot overwrite it;
 * lists that are not loaded stay unloaded.
 */
export async function editCachedLists(client: QueryClient, prefix: QueryKey, edit: ItemsEdit): Promise<ListSnapshot> {
  await client.cancelQueries({ queryKey: prefix });
  const snapshot = client
    .getQueriesData({ queryKey: prefix })
    .filter((entry): entry is [QueryKey, ListAnswer<unknown>] => isListAnswer(entry[1]));
  for (const [key, list] of snapshot) {
    const items = edit(list.items);
    client.setQueryData<ListAnswer<unknown>>(key, {
      items,
      totalItems: Math.max(0, list.totalItems - (list.items.length - items.length)),
    });
  }
  return snapshot;
}

/** Puts each list back under its own key, so a restored item is again in its former place. */
export function restoreCachedLists(client: QueryClient, snapshot: ListSnapshot): void {
  for (const [key, list] of snapshot) client.setQueryData(key, list);
}

type Identified = { publicId: string };

/** Applies `change` to the item with the given id wherever it is listed. */
export function editItem(id: string, change: (item: Identified) => Identified): ItemsEdit {
  return (items) => (items as Identified[]).map((item) => (item.publicId === id ? change(item) : item));
}

export function dropItem(id: string): ItemsEdit {
  return (items) => (items as Identified[]).filter((item) => item.publicId !== id);
}
