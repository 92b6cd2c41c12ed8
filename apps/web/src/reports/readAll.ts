import { joinPages, nextOffset, type ListAnswer, type ListPages } from '../work/listQuery';

/**
 * Every page of a "mine" list, so a report's totals are true and not those of its first 100
 * items. Stops when a page reaches the total the server counted, or comes back empty.
 */
export async function readAllPages<T extends { publicId: string }>(
  page: (offset: number, signal?: AbortSignal) => Promise<ListAnswer<T>>,
  signal?: AbortSignal,
): Promise<ListAnswer<T>> {
  const pages: ListPages<T> = { pages: [], pageParams: [] };
  let offset: number | undefined = 0;
  while (offset !== undefined) {
    const answer: ListAnswer<T> = await page(offset, signal);
    pages.pages.push(answer);
    pages.pageParams.push(offset);
    offset = nextOffset(answer, offset);
  }
  return joinPages(pages);
}
