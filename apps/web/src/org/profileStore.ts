import { useStore } from 'zustand';
import { createStore } from 'zustand/vanilla';
import { DEFAULT_PREFERENCES, withDefaults } from './defaults';
import { orgApi } from './orgApi';
import type { Preferences, Profile, ProfileChanges } from './records';

export interface ProfileState {
  profile: Profile | null;
  preferences: Preferences;
  status: 'idle' | 'loading' | 'ready';
  saving: boolean;
}

const initial = (): ProfileState => ({ profile: null, preferences: DEFAULT_PREFERENCES, status: 'idle', saving: false });

export const profileStore = createStore<ProfileState>(initial);

export function useProfile<T>(select: (state: ProfileState) => T): T {
  return useStore(profileStore, select);
}

function takeProfile(profile: Profile): Pick<ProfileState, 'profile' | 'preferences'> {
  return { profile, preferences: withDefaults(profile.preferences) };
}

/** Counts resets, so that a load answered after the session changed does not bring back the old user. */
let generation = 0;
/** Counts preference changes started, so a load can tell whether one began while it was under way. */
let preferenceEdits = 0;
/** Preference changes sent and not yet answered, oldest first. */
const unanswered: Partial<Preferences>[] = [];

/**
 * The preferences to show with a freshly read profile. A change started while the read was under
 * way may be missing from it (the server may have answered the read first), so then what is shown
 * stays; otherwise the read wins, with the changes still unanswered laid over it.
 */
function preferencesAfterRead(read: Profile, editsAtStart: number): Preferences {
  if (preferenceEdits !== editsAtStart) return profileStore.getState().preferences;
  return withDefaults(Object.assign({}, read.preferences, ...unanswered));
}

export async function loadProfile(): Promise<void> {
  if (profileStore.getState().status === 'loading') return;
  const started = generation;
  const editsAtStart = preferenceEdits;
  profileStore.setState({ status: 'loading' });
  try {
    const profile = await orgApi.readProfile();
    if (started === generation) {
      profileStore.setState({ profile, preferences: preferencesAfterRead(profile, editsAtStart), status: 'ready' });
    }
  } catch {
    if (started === generation) profileStore.setState({ status: 'idle' });
  }
}

export async function changeProfile(changes: ProfileChanges): Promise<Profile> {
  profileStore.setState({ saving: true });
  try {
    const profile = await orgApi.changeProfile(changes);
    profileStore.setState(takeProfile(profile));
    return profile;
  } finally {
    profileStore.setState({ saving: false });
  }
}

/**
 * Shown at once; the server's answer replaces it. A failure puts back what was there before for
 * the fields of this change that no later change has taken over.
 */
export async function changePreferences(changes: Partial<Preferences>): Promise<Preferences> {
  const kept = profileStore.getState().preferences;
  preferenceEdits += 1;
  unanswered.push(changes);
  profileStore.setState({ preferences: { ...kept, ...changes }, saving: true });
  try {
    const answered = await orgApi.changePreferences(changes);
    unanswered.splice(unanswered.indexOf(changes), 1);
    const preferences = withDefaults(Object.assign({}, answered, ...unanswered));
    profileStore.setState({ preferences });
    return preferences;
  } catch (error) {
    unanswered.splice(unanswered.indexOf(changes), 1);
    const current = profileStore.getState().preferences;
    const restored = { ...current };
    for (const key of Object.keys(changes) as (keyof Preferences)[]) {
      const later = unanswered.some((change) => key in change);
      if (!later && current[key] === changes[key]) Object.assign(restored, { [key]: kept[key] });
    }
    profileStore.setState({ preferences: restored });
    throw error;
  } finally {
    profileStore.setState({ saving: unanswered.length > 0 });
  }
}

/** Per field: the newest value not yet sent, and whether a change of the field is on its way. */
const waiting = new Map<keyof Preferences, unknown>();
const sending = new Set<keyof Preferences>();

/**
 * For controls that change one field many times in a row (a volume slider, a quiet-hours row): the
 * value shows at once, one change of the field is on its way at a time, and only the newest value
 * waits to go next, so answers can neither arrive out of order nor store an intermediate value.
 * A failure reloads the profile rather than restoring a snapshot that may be older than changes
 * that succeeded since; `onFailure` lets the screen say so.
 */
export function settlePreference<K extends keyof Preferences>(key: K, value: Preferences[K], onFailure: () => void): void {
  preferenceEdits += 1;
  waiting.set(key, value);
  profileStore.setState((state) => ({ preferences: { ...state.preferences, [key]: value }, saving: true }));
  if (!sending.has(key)) void sendWaiting(key, generation, onFailure);
}

function shownWithPending(answered: Partial<Preferences>): Preferences {
  return withDefaults(Object.assign({}, answered, ...unanswered, Object.fromEntries(waiting)));
}

async function sendWaiting(key: keyof Preferences, started: number, onFailure: () => void): Promise<void> {
  sending.add(key);
  try {
    while (waiting.has(key) && started === generation) {
      const change = { [key]: waiting.get(key) } as Partial<Preferences>;
      waiting.delete(key);
      unanswered.push(change);
      try {
        const answered = await orgApi.changePreferences(change);
        unanswered.splice(unanswered.indexOf(change), 1);
        if (started === generation) profileStore.setState({ preferences: shownWithPending(answered) });
      } catch {
        unanswered.splice(unanswered.indexOf(change), 1);
        if (started !== generation) return;
        waiting.delete(key);
        onFailure();
        await loadProfile();
      }
    }
  } finally {
    sending.delete(key);
    if (started === generation) profileStore.setState({ saving: unanswered.length > 0 || waiting.size > 0 });
  }
}

export function resetProfile(): void {
  generation += 1;
  unanswered.length = 0;
  waiting.clear();
  profileStore.setState(initial());
}
