import { useMutation, useQuery, useQueryClient, type QueryClient } from '@tanstack/react-query';
import { useMemo } from 'react';
import { workKeys } from './listQuery';
import type { Assignment, AssignmentCreateBody, AssignmentMoveBody } from './records';
import { assignmentApi, type AssignmentApi } from './workApi';

export function assignmentMutationOptions(client: QueryClient, api: AssignmentApi) {
  const settle = <Variables extends { taskId: string }>(send: (variables: Variables) => Promise<unknown>) => ({
    mutationFn: send,
    onSuccess: (_answer: unknown, variables: Variables) =>
      client.invalidateQueries({ queryKey: workKeys.assignments(variables.taskId) }),
  });
  return {
    create: settle(({ taskId, body }: { taskId: string; body: AssignmentCreateBody }) => api.create(taskId, body)),
    // The task id names the list to refresh; the request itself addresses the assignment.
    move: settle(({ assignmentId, body }: { taskId: string; assignmentId: string; body: AssignmentMoveBody }) =>
      api.move(assignmentId, body),
    ),
    remove: settle(({ assignmentId }: { taskId: string; assignmentId: string }) => api.remove(assignmentId)),
  };
}

/** A task's assignments with their history; `enabled` lets a screen load them only while shown. */
export function useTaskAssignments(taskId: string | null | undefined, enabled = true) {
  const client = useQueryClient();
  const options = useMemo(() => assignmentMutationOptions(client, assignmentApi), [client]);
  const query = useQuery<Assignment[]>({
    queryKey: workKeys.assignments(taskId ?? ''),
    queryFn: () => assignmentApi.list(taskId!),
    enabled: Boolean(taskId) && enabled,
  });
  return {
    query,
    create: useMutation(options.create),
    move: useMutation(options.move),
    remove: useMutation(options.remove),
  };
}
