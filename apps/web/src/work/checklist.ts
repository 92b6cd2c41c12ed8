import { useMutation, useQuery, useQueryClient, type QueryClient } from '@tanstack/react-query';
import { useMemo } from 'react';
import { workKeys } from './listQuery';
import type { ChecklistItem, ChecklistItemChange } from './records';
import { checklistApi, type ChecklistApi } from './workApi';

/**
 * After any change to a checklist (also its attachments) the task's counters and progress
 * change on the server, so the task lists are fetched again with the checklist.
 */
export function checklistChanged(client: QueryClient, taskId: string): Promise<unknown> {
  return Promise.all([
    client.invalidateQueries({ queryKey: workKeys.checklist(taskId) }),
    client.invalidateQueries({ queryKey: workKeys.prefix('tasks') }),
  ]);
}

export function checklistMutationOptions(client: QueryClient, api: ChecklistApi) {
  const settle = <Variables extends { taskId: string }>(send: (variables: Variables) => Promise<unknown>) => ({
    mutationFn: send,
    onSuccess: (_answer: unknown, variables: Variables) => checklistChanged(client, variables.taskId),
  });
  return {
    add: settle(({ taskId, title }: { taskId: string; title: string }) => api.add(taskId, title)),
    update: settle(({ taskId, itemId, change }: { taskId: string; itemId: string; change: ChecklistItemChange }) =>
      api.update(taskId, itemId, change),
    ),
    reorder: settle(({ taskId, itemId, position }: { taskId: string; itemId: string; position: number }) =>
      api.reorder(taskId, itemId, position),
    ),
    remove: settle(({ taskId, itemId }: { taskId: string; itemId: string }) => api.remove(taskId, itemId)),
  };
}

/** The checklist of a task, loaded only while a task is chosen, with its changes. */
export function useTaskChecklist(taskId: string | null | undefined) {
  const client = useQueryClient();
  const options = useMemo(() => checklistMutationOptions(client, checklistApi), [client]);
  const query = useQuery<ChecklistItem[]>({
    queryKey: workKeys.checklist(taskId ?? ''),
    queryFn: () => checklistApi.list(taskId!),
    enabled: Boolean(taskId),
  });
  return {
    query,
    add: useMutation(options.add),
    update: useMutation(options.update),
    reorder: useMutation(options.reorder),
    remove: useMutation(options.remove),
  };
}
