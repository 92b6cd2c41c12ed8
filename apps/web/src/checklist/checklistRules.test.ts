import { describe, expect, it } from 'vitest';
import type { ChecklistMode } from '../work/records';
import { checklistPercentage, dependencyCandidates, dropPosition, isDocumented, isLocked, mayActOn } from './checklistRules';

const item = (publicId: string, done = false, dependsOn: string[] = []) => ({ publicId, done, dependsOn });

describe('isLocked', () => {
  const shown = [item('a', true), item('b'), item('c', false, ['a']), item('d', false, ['b', 'gone']), item('e', true, ['b'])];
  it.each<[ChecklistMode, string, boolean]>([
    ['sequential', 'a', false], // first: nothing above
    ['sequential', 'b', false], // the one above is done
    ['sequential', 'c', true], // the one above is not
    ['sequential', 'e', false], // done items never wait
    ['custom', 'b', false],
    ['custom', 'c', false], // its dependency is done
    ['custom', 'd', true], // an open dependency, and one that names nothing
    ['free', 'd', false],
    ['free', 'c', false],
  ])('%s: %s locked = %s', (mode, id, locked) => {
    expect(isLocked(shown.find((candidate) => candidate.publicId === id)!, shown, mode)).toBe(locked);
  });

  it('a dependency on an item that no longer exists keeps waiting', () => {
    expect(isLocked(item('x', false, ['deleted']), [item('x', false, ['deleted'])], 'custom')).toBe(true);
  });
});

describe('dependencyCandidates', () => {
  const ids = (list: { publicId: string }[]) => list.map((candidate) => candidate.publicId);
  // b waits for a, c waits for b, d waits for c and for an id that names nothing.
  const items = [item('a'), item('b', false, ['a']), item('c', false, ['b']), item('d', false, ['c', 'gone']), item('e')];

  it.each([
    ['a', ['e']], // b, c, d all wait for a, directly or not
    ['b', ['a', 'e']],
    ['c', ['a', 'b', 'e']],
    ['e', ['a', 'b', 'c', 'd']],
  ])('for %s offers %j', (id, offered) => {
    expect(ids(dependencyCandidates(id, items))).toEqual(offered);
  });

  it('survives a cycle already stored', () => {
    const looped = [item('a', false, ['b']), item('b', false, ['a']), item('c')];
    expect(ids(dependencyCandidates('c', looped))).toEqual(['a', 'b']);
    expect(ids(dependencyCandidates('a', looped))).toEqual(['c']);
  });
});

describe('mayActOn', () => {
  const member = (publicId: string) => ({ publicId, name: publicId, email: `${publicId}@x`, avatarUrl: null });
  const mine = { assigneeOnly: true, assignee: member('me') };
  const theirs = { assigneeOnly: true, assignee: member('other') };
  it.each([
    ['a manager acts on anything', { assigneeOnly: false, assignee: null }, [member('other')], true],
    ['an item assigned to me', theirs, [member('me')], true],
    ['an item assigned to someone else, on my task', mine, [member('other')], false],
    ['an unassigned item of my task', mine, [], true],
    ['an unassigned item of their task', theirs, [], false],
  ] as const)('%s', (_name, task, assignees, expected) => {
    expect(mayActOn({ assignees: [...assignees] } as never, task as never, 'me')).toBe(expected);
  });
});

describe('progress and documentation', () => {
  it.each([
    [[], 40, 40],
    [[true, false, false], 0, 33],
    [[true, false], 0, 50],
    [[true, true, false, false, false, false, false, false], 0, 25],
    [[true, false, false, false, false, false, false, false], 0, 13], // 12.5 rounds up
  ])('%j with task progress %d is %d%%', (done, progress, expected) => {
    expect(checklistPercentage(done.map((value) => ({ done: value })), progress)).toBe(expected);
  });

  it.each([
    [null, 0, false],
    ['  ', 0, false],
    ['<p>ok</p>', 0, true],
    [null, 1, true],
  ])('comment %j with %d files is documented = %s', (comment, files, expected) => {
    expect(isDocumented({ comment, attachments: Array(files).fill({}) })).toBe(expected);
  });
});

describe('dropPosition', () => {
  const shown = [
    { publicId: 'a', position: 10 },
    { publicId: 'b', position: 20 },
    { publicId: 'c', position: 30 },
  ];
  it.each([
    ['a', 'c', ['b', 'c', 'a'], 31], // moving down lands after the target
    ['a', 'b', ['b', 'a', 'c'], 25],
    ['c', 'a', ['c', 'a', 'b'], 9], // moving up lands before it
    ['c', 'b', ['a', 'c', 'b'], 15],
  ])('%s onto %s', (moved, over, order, position) => {
    expect(dropPosition(shown, moved, over)).toEqual({ order, position });
  });
  it('dropping on itself or outside moves nothing', () => {
    expect(dropPosition(shown, 'b', 'b')).toBeNull();
    expect(dropPosition(shown, 'b', null)).toBeNull();
  });
});
