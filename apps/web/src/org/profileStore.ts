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

export async function loadProfile(): Promise<void> {
  if (profileStore.getState().status === 'loading') return;
  const started = generation;
  profileStore.setState({ status: 'loading' });
  try {
    const profile = await orgApi.readProfile();
    if (started === generation) profileStore.setState({ ...takeProfile(profile), status: 'ready' });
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

/** Shown at once; the server's answer replaces it, a failure puts back what was there before. */
export async function changePreferences(changes: Partial<Preferences>): Promise<Preferences> {
  const kept = profileStore.getState().preferences;
  profileStore.setState({ preferences: { ...kept, ...changes }, saving: true });
  try {
    const preferences = withDefaults(await orgApi.changePreferences(changes));
    profileStore.setState({ preferences });
    return preferences;
  } catch (error) {
    profileStore.setState({ preferences: kept });
    throw error;
  } finally {
    profileStore.setState({ saving: false });
  }
}

export function resetProfile(): void {
  generation += 1;
  profileStore.setState(initial());
}
