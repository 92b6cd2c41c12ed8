import { useEffect, useRef } from 'react';
import { useSearchParams } from 'react-router';
import { sessionStore } from '../core/session/sessionStore';
import { useSpaces } from '../org/spaces/spaces';
import { useTeams } from '../org/teams/teams';
import { changePreferences, useProfile } from '../org/profileStore';
import type { ActiveContext } from '../org/records';

export const CONTEXT_SAVE_DELAY_MS = 1000;
const PARTS = ['groupId', 'teamId', 'view'] as const;

const contextOf = (params: URLSearchParams): ActiveContext => ({
  groupId: params.get('groupId'),
  teamId: params.get('teamId'),
  view: params.get('view'),
});


/**
 * The space, team and view type last used on the reminder and task screens. Restored once per
 * visit into the address (without a history entry) when the address names neither space nor team
 * and the stored ones still exist (not when it links to one item); every later change is stored a second after the last one,
 * flushed when the screen closes and dropped when the session ends.
 */
export function useWorkingContext({ skipRestore = false }: { skipRestore?: boolean } = {}) {
  const [params, setParams] = useSearchParams();
  const spaces = useSpaces();
  const teams = useTeams();
  const stored = useProfile((state) => (state.status === 'ready' ? state.preferences.activeContext : undefined));
  const restored = useRef(false);
  const pending = useRef<{ timer: ReturnType<typeof setTimeout>; context: ActiveContext } | null>(null);
  const key = PARTS.map((part) => params.get(part) ?? '').join('|');
  const lastStored = useRef<string | null>(null);
  // The same context twice (a clear, then the address change it made) is stored once.
  const store = (activeContext: ActiveContext | null) => {
    const text = JSON.stringify(activeContext);
    if (text === lastStored.current) return;
    lastStored.current = text;
    void changePreferences({ activeContext }).catch(() => undefined);
  };

  useEffect(() => {
    if (restored.current || !spaces.isSuccess || !teams.isSuccess || stored === undefined) return;
    restored.current = true;
    // A link to one item must find it: a restored space or team could hide it.
    if (skipRestore || params.has('groupId') || params.has('teamId') || !stored) return;
    const next = new URLSearchParams(params);
    if (stored.groupId && spaces.data.some((space) => space.publicId === stored.groupId)) next.set('groupId', stored.groupId);
    if (stored.teamId && teams.data.some((team) => team.publicId === stored.teamId)) next.set('teamId', stored.teamId);
    if (stored.view) next.set('view', stored.view);
    setParams(next, { replace: true });
  }, [spaces.isSuccess, teams.isSuccess, spaces.data, teams.data, stored, params, setParams]);

  // An address naming a space or team that no longer exists would list nothing and say nothing.
  useEffect(() => {
    if (!spaces.isSuccess || !teams.isSuccess) return;
    const next = new URLSearchParams(params);
    const groupId = params.get('groupId');
    const teamId = params.get('teamId');
    if (groupId && !spaces.data.some((space) => space.publicId === groupId)) next.delete('groupId');
    if (teamId && !teams.data.some((team) => team.publicId === teamId)) next.delete('teamId');
    if (next.toString() !== params.toString()) setParams(next, { replace: true });
  }, [spaces.isSuccess, teams.isSuccess, spaces.data, teams.data, params, setParams]);

  useEffect(() => {
    if (!restored.current) return;
    const context = contextOf(params);
    if (!PARTS.some((part) => context[part])) return;
    if (pending.current) clearTimeout(pending.current.timer);
    const timer = setTimeout(() => {
      pending.current = null;
      store(context);
    }, CONTEXT_SAVE_DELAY_MS);
    pending.current = { timer, context };
    // Only a change of the three parts restarts the wait.
  }, [key]);

  useEffect(() => {
    const stop = sessionStore.subscribe((state) => {
      if (state.status !== 'authenticated' && pending.current) {
        clearTimeout(pending.current.timer);
        pending.current = null;
      }
    });
    return () => {
      stop();
      if (pending.current) {
        clearTimeout(pending.current.timer);
        store(pending.current.context);
        pending.current = null;
      }
    };
  }, []);

  const clear = (part: 'groupId' | 'teamId' | 'all') => {
    if (pending.current) clearTimeout(pending.current.timer);
    pending.current = null;
    const next = new URLSearchParams(params);
    const removed = part === 'all' ? PARTS : [part];
    removed.forEach((name) => next.delete(name));
    setParams(next, { replace: true });
    store(part === 'all' ? null : { ...contextOf(next), [part]: null });
  };

  return {
    groupId: params.get('groupId'),
    teamId: params.get('teamId'),
    view: params.get('view'),
    clearSpace: () => clear('groupId'),
    clearTeam: () => clear('teamId'),
    clearAll: () => clear('all'),
  };
}
