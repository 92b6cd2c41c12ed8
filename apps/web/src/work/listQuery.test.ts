import { describe, expect, it } from 'vitest';
import { toListAnswer, workKeys, workListParams } from './listQuery';

describe('work list parameters', () => {
  it.each([
    ['nothing but the limit', undefined, { limit: 100 }],
    ['an empty search is sent as typed', { search: '' }, { limit: 100, search: '' }],
    ['a search with spaces is not trimmed', { search: ' plan ' }, { limit: 100, search: ' plan ' }],
    ['no tags leaves tagIds out', { tagIds: [] }, { limit: 100 }],
    ['two tags travel as one joined value', { tagIds: ['t1', 't2'] }, { limit: 100, tagIds: 't1,t2' }],
    ['absent ids are not sent', { groupId: null, teamId: undefined, assigneeId: '' }, { limit: 100 }],
    ['every filter', { search: 'x', groupId: 'g', teamId: 'tm', assigneeId: 'u', tagIds: ['a'] },
      { limit: 100, search: 'x', groupId: 'g', teamId: 'tm', assigneeId: 'u', tagIds: 'a' }],
  ])('%s', (_name, filter, expected) => {
    expect(workListParams(filter)).toEqual(expected);
  });

  it('keys lists by kind and by the parameters sent, so equal filters share one entry', () => {
    expect(workKeys.mine('tasks', { tagIds: [] })).toEqual(['tasks', 'mine', { limit: 100 }]);
    expect(workKeys.mine('tasks', { tagIds: [] })).toEqual(workKeys.mine('tasks'));
    expect(workKeys.mine('reminders', { search: 'a' })).toEqual(['reminders', 'mine', { limit: 100, search: 'a' }]);
    expect(workKeys.mine('tasks', { search: 'a' })).not.toEqual(workKeys.mine('tasks', { search: 'ab' }));
  });
});

describe('list answers', () => {
  it('takes the total from meta', () => {
    expect(toListAnswer({ data: [1, 2], meta: { totalItems: 250 } })).toEqual({ items: [1, 2], totalItems: 250 });
  });

  it('counts the items when the server sends no meta', () => {
    expect(toListAnswer({ data: [1, 2, 3] })).toEqual({ items: [1, 2, 3], totalItems: 3 });
  });
});
