import { describe, expect, it } from 'vitest';
import { dragId, laneEndId, resolveDrop } from './dropResolution';
import type { Lane, ViewItem } from './viewItem';

const item = (id: string, position: number): ViewItem => ({
  id, title: id, subtitle: null, dueAt: null, status: 'todo', priority: 'medium', tags: [], groupId: null, teamId: null,
  assigneeId: null, assigneeName: null, position, done: false, raw: null,
});
const lanes: Lane[] = [
  { key: 'todo', label: 'Por hacer', color: 'primary', items: [item('A', 1), item('B', 2), item('C', 3)] },
  { key: 'done', label: 'Hecho', color: 'success', items: [item('D', 7)] },
  { key: 'empty', label: 'Vacía', color: 'info', items: [] },
];
const anywhere = () => true;

describe('drop resolution', () => {
  it.each<[string, string, string | null, object | null]>([
    ['A onto B stays first', dragId('todo', 'A'), dragId('todo', 'B'), null],
    ['A onto C goes between B and C', dragId('todo', 'A'), dragId('todo', 'C'), { toLaneKey: 'todo', beforeId: 'B', afterId: 'C', position: 2.5 }],
    ['C onto A goes to the top', dragId('todo', 'C'), dragId('todo', 'A'), { beforeId: null, afterId: 'A', position: 0 }],
    ['A to the end of its lane', dragId('todo', 'A'), laneEndId('todo'), { beforeId: 'C', afterId: null, position: 4 }],
    ['C to the end of its lane, where it is', dragId('todo', 'C'), laneEndId('todo'), null],
    ['to the end of another lane', dragId('todo', 'B'), laneEndId('done'), { toLaneKey: 'done', beforeId: 'D', position: 8 }],
    ['into an empty lane', dragId('todo', 'B'), laneEndId('empty'), { toLaneKey: 'empty', beforeId: null, afterId: null, position: 0 }],
    ['onto itself', dragId('todo', 'B'), dragId('todo', 'B'), null],
    ['outside every target', dragId('todo', 'B'), null, null],
  ])('%s', (_case, active, over, expected) => {
    const event = resolveDrop(lanes, active, over, anywhere);
    if (expected === null) expect(event).toBeNull();
    else expect(event).toMatchObject(expected);
  });

  it('reports nothing for a move into a lane the screen cannot honour, and allows reordering at home', () => {
    const onlyHome = (_item: string, from: string, to: string) => from === to;
    expect(resolveDrop(lanes, dragId('todo', 'A'), laneEndId('done'), onlyHome)).toBeNull();
    expect(resolveDrop(lanes, dragId('todo', 'A'), laneEndId('todo'), onlyHome)).toMatchObject({ position: 4 });
  });

  it('moves one copy of an item that stands in two lanes', () => {
    const tagged: Lane[] = [
      { key: 'tag:a', label: 'a', color: 'secondary', items: [item('X', 1), item('Y', 2)] },
      { key: 'tag:b', label: 'b', color: 'secondary', items: [item('X', 1), item('Z', 5)] },
    ];
    expect(resolveDrop(tagged, dragId('tag:b', 'X'), laneEndId('tag:b'), anywhere)).toMatchObject({ toLaneKey: 'tag:b', beforeId: 'Z', position: 6 });
  });
});
