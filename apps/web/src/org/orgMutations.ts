import { useMutation, useQueryClient, type QueryClient } from '@tanstack/react-query';
import { http } from '../core/api/http';
import { workKeys } from '../work/listQuery';
import { changePreferences, profileStore } from './profileStore';
import type { SpaceViewType } from './spaces/spaces';
import { spacesKey } from './spaces/spaces';
import { teamsKey } from './teams/teams';

export interface SpaceBody {
  name: string;
  description: string | null;
  color: string;
  defaultViewType: SpaceViewType;
}
export interface TeamBody {
  name: string;
  description: string | null;
  color: string;
}

const segment = encodeURIComponent;

/** Work items name their space and team, so their lists follow any change to them. */
const refresh = (client: QueryClient, key: readonly string[]) =>
  Promise.all([client.invalidateQueries({ queryKey: key }), client.invalidateQueries({ queryKey: workKeys.prefix('reminders') }), client.invalidateQueries({ queryKey: workKeys.prefix('tasks') })]);

/** A deleted space or team must not stay the one the work screens open with. */
async function forgetInContext(part: 'groupId' | 'teamId', id: string) {
  const state = profileStore.getState();
  const context = state.status === 'ready' ? state.preferences.activeContext : null;
  if (context?.[part] === id) await changePreferences({ activeContext: { ...context, [part]: null } }).catch(() => undefined);
}

export function useSpaceMutations() {
  const client = useQueryClient();
  return {
    save: useMutation({
      mutationFn: ({ id, body }: { id: string | null; body: SpaceBody }) => (id ? http.patch(`/groups/${segment(id)}`, body) : http.post('/groups', body)),
      onSuccess: () => refresh(client, spacesKey),
    }),
    remove: useMutation({
      mutationFn: (id: string) => http.delete(`/groups/${segment(id)}`),
      onSuccess: (_answer, id) => Promise.all([refresh(client, spacesKey), forgetInContext('groupId', id)]),
    }),
  };
}

export function useTeamMutations() {
  const client = useQueryClient();
  const changed = { onSuccess: () => refresh(client, teamsKey) };
  return {
    save: useMutation({
      mutationFn: ({ id, body }: { id: string | null; body: TeamBody }) => (id ? http.patch(`/teams/${segment(id)}`, body) : http.post('/teams', body)),
      ...changed,
    }),
    remove: useMutation({
      mutationFn: (id: string) => http.delete(`/teams/${segment(id)}`),
      onSuccess: (_answer, id) => Promise.all([refresh(client, teamsKey), forgetInContext('teamId', id)]),
    }),
    addMember: useMutation({ mutationFn: ({ teamId, userId }: { teamId: string; userId: string }) => http.post(`/teams/${segment(teamId)}/members`, { userId }), ...changed }),
    removeMember: useMutation({ mutationFn: ({ teamId, userId }: { teamId: string; userId: string }) => http.delete(`/teams/${segment(teamId)}/members/${segment(userId)}`), ...changed }),
  };
}
