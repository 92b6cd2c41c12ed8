import { describe, expect, it } from 'vitest';
import '../core/i18n/date-library';
import { groupItems, type GroupingOptions } from './grouping';
import { dropWrites, positionBetween } from './position';
import type { ViewItem } from './viewItem';

const NOW = Date.parse('2025-03-07T10:00:00Z'); // Friday 11:00 in Madrid

function item(id: string, changes: Partial<ViewItem> = {}): ViewItem {
  return {
    id, title: id, subtitle: null, dueAt: null, status: 'todo', priority: 'medium', tags: [], groupId: null, teamId: null,
    assigneeId: null, assigneeName: null, position: 0, done: false, raw: null, ...changes,
  };
}

const options = (changes: Partial<GroupingOptions>): GroupingOptions => ({
  groupBy: 'date',
  zone: 'Europe/Madrid',
  now: NOW,
  dateLabels: { overdue: 'Vencidos', today: 'Hoy', tomorrow: 'Mañana', week: 'Esta semana', later: 'Más adelante', none: 'Sin fecha', done: 'Hechos' },
  noneLabel: 'Ninguno',
  ...changes,
});

const summary = (lanes: ReturnType<typeof groupItems>) => lanes.map((lane) => `${lane.key}:${lane.items.map((i) => i.id).join(',')}`);

describe('grouping into lanes', () => {
  it('by date, with day boundaries in the display zone and only lanes that hold items', () => {
    const items = [
      item('later', { dueAt: '2025-03-14T00:00:00Z' }), // Friday 01:00 in Madrid, today + 7 days
      item('week', { dueAt: '2025-03-13T22:59:00Z' }), // Thursday 23:59 in Madrid
      item('tomorrow', { dueAt: '2025-03-07T23:00:00Z' }), // Saturday 00:00 in Madrid
      item('today', { dueAt: '2025-03-07T22:59:00Z' }),
      item('overdue', { dueAt: '2025-03-06T22:59:00Z' }), // Thursday 23:59 in Madrid
      item('done', { dueAt: '2025-03-01T10:00:00Z', done: true }),
      item('undated'),
    ];
    const lanes = groupItems(items, options({}));
    expect(summary(lanes)).toEqual(['overdue:overdue', 'today:today', 'tomorrow:tomorrow', 'week:week', 'later:later', 'none:undated', 'done:done']);
    expect(lanes.map((lane) => lane.color)).toEqual(['error', 'warning', 'primary', 'info', 'secondary', 'secondary', 'success']);
    expect(summary(groupItems([item('a', { dueAt: '2025-03-07T12:00:00Z' })], options({ groupBy: 'unknown' })))).toEqual(['today:a']);
  });

  it('sorts inside a lane by position, then due, undated last', () => {
    const items = [
      item('c', { position: 2 }),
      item('b', { position: 1, dueAt: null }),
      item('a', { position: 1, dueAt: '2025-03-08T10:00:00Z' }),
      item('first', { position: -1 }),
    ];
    expect(summary(groupItems(items, options({ groupBy: 'none' })))).toEqual(['all:first,a,b,c']);
  });

  it.each<[string, Partial<GroupingOptions>, ViewItem[], string[]]>([
    ['status in order of first appearance', { groupBy: 'status' }, [item('1', { status: 'done' }), item('2', { status: 'todo' }), item('3', { status: '' })], ['done:1', 'todo:2', 'none:3']],
    ['status with an order, empty ordered lanes dropped', { groupBy: 'status', statusOrder: ['todo', 'in_progress', 'done', 'archived'] },
      [item('1', { status: 'cancelled' }), item('2', { status: 'done' }), item('3', { status: 'todo' })], ['todo:3', 'done:2', 'cancelled:1']],
    ['status on the task board keeps empty ordered lanes', { groupBy: 'status', statusOrder: ['todo', 'in_progress', 'done', 'archived'], keepEmptyOrderedStatuses: true },
      [item('1', { status: 'done' })], ['todo:', 'in_progress:', 'done:1', 'archived:']],
    ['priority', { groupBy: 'priority' }, [item('1', { priority: 'high' }), item('2', { priority: 'low' }), item('3', { priority: 'high' })], ['high:1,3', 'low:2']],
    ['space, items without one share "none"', { groupBy: 'group' }, [item('1', { groupId: 's1' }), item('2'), item('3', { groupId: 's2' })], ['s1:1', 'none:2', 's2:3']],
    ['a tagged item sits in each of its tags\' lanes', { groupBy: 'tag' },
      [item('1', { tags: [{ publicId: 'a', name: 'Alfa', color: null }, { publicId: 'b', name: 'Beta', color: null }] }), item('2'), item('3', { tags: [{ publicId: 'b', name: 'Beta', color: null }] })],
      ['tag:a:1', 'tag:b:1,3', 'none:2']],
  ])('by %s', (_case, changes, items, expected) => {
    expect(summary(groupItems(items, options(changes)))).toEqual(expected);
  });

  it('labels lanes by name, the raw id when no name is known, and "none" with the screen\'s label', () => {
    const items = [item('1', { assigneeId: 'u1', assigneeName: 'Ana' }), item('2', { assigneeId: 'u2' }), item('3')];
    expect(groupItems(items, options({ groupBy: 'assignee' })).map((lane) => lane.label)).toEqual(['Ana', 'u2', 'Ninguno']);
    expect(groupItems([item('1', { teamId: 't1' })], options({ groupBy: 'team', teamNames: { t1: 'Soporte' } }))[0]!.label).toBe('Soporte');
  });
});

describe('position between neighbours', () => {
  it.each<[number | null, number | null, number]>([
    [1, 2, 1.5],
    [7, null, 8],
    [null, 0, -1],
    [null, null, 0],
  ])('between %s and %s is %s', (above, below, position) => {
    expect(positionBetween(above, below)).toBe(position);
  });

  const lane = (...positions: number[]) => positions.map((position, index) => ({ id: 'ABCDEFG'[index]!, position }));
  it.each<[string, ReturnType<typeof lane>, string, number, { id: string; position: number }[]]>([
    ['A dropped on B stays first', lane(1, 2, 3), 'A', 0, [{ id: 'A', position: 1 }]],
    ['A dropped on C goes between B and C', lane(1, 2, 3), 'A', 1, [{ id: 'A', position: 2.5 }]],
    ['to the end of the lane', lane(1, 2, 3), 'A', 2, [{ id: 'A', position: 4 }]],
    // Equal neighbours leave no number between them: the lane is renumbered in whole steps.
    ['between equal neighbours', lane(5, 5, 5), 'C', 1, [{ id: 'A', position: 0 }, { id: 'C', position: 1 }, { id: 'B', position: 2 }]],
  ])('%s', (_case, items, moved, index, writes) => {
    expect(dropWrites(items, moved, index)).toEqual(writes);
  });

  it('renumbers once a gap has been halved to nothing', () => {
    const close = [{ id: 'A', position: 1 }, { id: 'B', position: 1 + Number.EPSILON }, { id: 'C', position: 9 }];
    const writes = dropWrites(close, 'C', 1);
    expect(writes.map((write) => write.id)).toEqual(['A', 'C', 'B']);
    expect(writes.map((write) => write.position)).toEqual([0, 1, 2]);
  });
});

describe('timeline columns and table sorting', () => {
  it('makes one column per local day in date order, undated last, by position inside', async () => {
    const { timelineColumns } = await import('./timeline');
    const columns = timelineColumns(
      [
        item('late', { dueAt: '2025-03-08T23:30:00Z', position: 2 }), // Sunday 00:30 in Madrid
        item('sat2', { dueAt: '2025-03-08T10:00:00Z', position: 5 }),
        item('sat1', { dueAt: '2025-03-08T18:00:00Z', position: 1 }),
        item('none'),
      ],
      'Europe/Madrid',
    );
    expect(columns.map((column) => `${column.date}:${column.items.map((i) => i.id).join(',')}`)).toEqual([
      '2025-03-08:sat1,sat2',
      '2025-03-09:late',
      'null:none',
    ]);
  });

  it('sorts numbers as numbers, texts by the language, empty values last, and flips', async () => {
    const { sortRows } = await import('./timeline');
    const rows = [{ v: 'Ñu' }, { v: null }, { v: 'Nube' }, { v: 'árbol' }, { v: 'Oso' }];
    expect(sortRows(rows, (row) => row.v, 'asc', 'es').map((row) => row.v)).toEqual(['árbol', 'Nube', 'Ñu', 'Oso', null]);
    expect(sortRows(rows, (row) => row.v, 'desc', 'es').map((row) => row.v)).toEqual(['Oso', 'Ñu', 'Nube', 'árbol', null]);
    expect(sortRows([{ v: 10 }, { v: 9 }, { v: 100 }], (row) => row.v, 'asc', 'en').map((row) => row.v)).toEqual([9, 10, 100]);
  });
});
