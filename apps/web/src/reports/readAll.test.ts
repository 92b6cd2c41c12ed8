import { describe, expect, it, vi } from 'vitest';
import { readAllPages } from './readAll';
import { reportFileName, reportScope } from './reportTypes';

const items = (from: number, count: number) => Array.from({ length: count }, (_, index) => ({ publicId: `i${from + index}` }));

describe('reading a whole list', () => {
  it('asks page after page until the total is reached', async () => {
    const page = vi.fn(async (offset: number) => ({ items: items(offset, Math.min(100, 250 - offset)), totalItems: 250 }));
    const list = await readAllPages(page);
    expect(page.mock.calls.map(([offset]) => offset)).toEqual([0, 100, 200]);
    expect(list).toMatchObject({ totalItems: 250 });
    expect(list.items).toHaveLength(250);
  });

  it('stops at an empty page and keeps an item seen twice once', async () => {
    // The list shrank between two reads: the second page repeats one item and the third is empty.
    const answers = [
      { items: items(0, 100), totalItems: 300 },
      { items: [...items(99, 1), ...items(100, 99)], totalItems: 300 },
      { items: [], totalItems: 299 },
    ];
    const list = await readAllPages(async () => answers.shift()!);
    expect(list.items).toHaveLength(199);
    expect(list.totalItems).toBe(299);
  });
});

describe('report choices', () => {
  it.each([
    [null, ['personal'], 'personal'],
    [null, ['personal', 'team', 'global'], 'global'],
    ['team', ['personal', 'team', 'global'], 'team'],
    // The right to the chosen scope was lost: back to the widest one left.
    ['global', ['personal', 'team'], 'team'],
  ] as const)('chosen %j among %j gives %j', (chosen, offered, expected) => {
    expect(reportScope(chosen, offered)).toBe(expected);
  });

  it('names the file after the type, and the overview after its scope too', () => {
    expect(reportFileName('tasks', 'global')).toBe('tasks-report.pdf');
    expect(reportFileName('overview', 'global')).toBe('overview-global-report.pdf');
  });
});
