import { MutationObserver, type QueryClient } from '@tanstack/react-query';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { createQueryClient } from '../core/query/queryClient';
import { assignmentMutationOptions } from './assignments';
import { checklistMutationOptions } from './checklist';
import { workKeys } from './listQuery';
import type { AssignmentApi, ChecklistApi } from './workApi';

let client: QueryClient;
const stale = (key: readonly unknown[]) => client.getQueryState(key)?.isInvalidated ?? false;

beforeEach(() => {
  client = createQueryClient();
  for (const key of [workKeys.checklist('t1'), workKeys.checklist('t2'), workKeys.assignments('t1'), workKeys.mine('tasks'), workKeys.notifications]) {
    client.setQueryData(key, { items: [], totalItems: 0 });
  }
});

const api = (outcome: 'ok' | 'fail') => {
  const send = vi.fn(() => (outcome === 'ok' ? Promise.resolve({}) : Promise.reject(new Error('refused'))));
  return { add: send, update: send, reorder: send, remove: send, create: send, move: send, list: vi.fn() };
};

describe('checklist and assignment changes', () => {
  it.each([
    ['checklist add', 'checklist', 'add', { taskId: 't1', title: 'Step' }],
    ['checklist update', 'checklist', 'update', { taskId: 't1', itemId: 'i', change: { done: true } }],
    ['checklist reorder', 'checklist', 'reorder', { taskId: 't1', itemId: 'i', position: 2 }],
    ['checklist delete', 'checklist', 'remove', { taskId: 't1', itemId: 'i' }],
    ['assignment create', 'assignments', 'create', { taskId: 't1', body: { assigneeId: 'u', comment: null, dueAtUtc: null } }],
    ['assignment move', 'assignments', 'move', { taskId: 't1', assignmentId: 'a', body: { status: 'accepted', comment: null } }],
    ['assignment delete', 'assignments', 'remove', { taskId: 't1', assignmentId: 'a' }],
  ] as const)('%s refreshes only what it changed, and only on success', async (_name, resource, operation, variables) => {
    const build = (outcome: 'ok' | 'fail') =>
      resource === 'checklist'
        ? checklistMutationOptions(client, api(outcome) as unknown as ChecklistApi)
        : assignmentMutationOptions(client, api(outcome) as unknown as AssignmentApi);
    const mutate = (outcome: 'ok' | 'fail') =>
      new MutationObserver(client, (build(outcome) as Record<string, object>)[operation]!).mutate(variables as never).catch(() => undefined);

    await mutate('fail');
    expect([stale(workKeys.checklist('t1')), stale(workKeys.assignments('t1')), stale(workKeys.mine('tasks'))]).toEqual([false, false, false]);

    await mutate('ok');
    const checklist = resource === 'checklist';
    expect(stale(workKeys.checklist('t1'))).toBe(checklist);
    expect(stale(workKeys.mine('tasks'))).toBe(checklist);
    expect(stale(workKeys.assignments('t1'))).toBe(!checklist);
    expect(stale(workKeys.checklist('t2'))).toBe(false);
    expect(stale(workKeys.notifications)).toBe(false);
  });
});
