import { useEffect } from 'react';
import { create } from 'zustand';
import { readLocalPreference, writeLocalPreference } from '../i18n/local-preference';
import type { Density } from './create-theme';
import { toColorMode, toThemeId, type ColorMode, type ResolvedMode, type ThemeId } from './palette';

export const COLOR_MODE_STORAGE_KEY = 'voran.color-mode';
export const THEME_ID_STORAGE_KEY = 'voran.theme-id';
export const DENSITY_STORAGE_KEY = 'voran.density';

const toDensity = (value: unknown): Density => (value === 'comfortable' ? 'comfortable' : 'compact');

const DARK_QUERY = '(prefers-color-scheme: dark)';

function systemPrefersDark(): boolean {
  return globalThis.matchMedia?.(DARK_QUERY).matches ?? false;
}

export function resolveMode(mode: ColorMode, prefersDark: boolean): ResolvedMode {
  if (mode === 'system') return prefersDark ? 'dark' : 'light';
  return mode;
}

interface LookState {
  /** The stored choice. */
  mode: ColorMode;
  themeId: ThemeId;
  density: Density;
  /** The operating system's preference, followed while the mode is `system`. */
  systemDark: boolean;
  setMode(mode: ColorMode): void;
  setThemeId(themeId: string): void;
  setDensity(density: unknown): void;
  /** Sets the mode explicitly to the opposite of what is shown, and returns it. */
  toggle(): ResolvedMode;
  setSystemDark(dark: boolean): void;
}

/**
 * Colour mode and theme. Both are read from local storage when this module
 * loads, so the first screen is already drawn in them, and every change is
 * stored at once. The profile loader may call `applyLookPreferences` with the
 * user's saved `themeMode` and `themeId` after sign-in.
 */
export const useColorMode = create<LookState>()((set, get) => ({
  mode: toColorMode(readLocalPreference(COLOR_MODE_STORAGE_KEY)),
  themeId: toThemeId(readLocalPreference(THEME_ID_STORAGE_KEY)),
  density: toDensity(readLocalPreference(DENSITY_STORAGE_KEY)),
  systemDark: systemPrefersDark(),
  setDensity: (value) => {
    const density = toDensity(value);
    writeLocalPreference(DENSITY_STORAGE_KEY, density);
    set({ density });
  },
  setMode: (value) => {
    const mode = toColorMode(value);
    writeLocalPreference(COLOR_MODE_STORAGE_KEY, mode);
    set({ mode });
  },
  setThemeId: (value) => {
    const themeId = toThemeId(value);
    writeLocalPreference(THEME_ID_STORAGE_KEY, themeId);
    set({ themeId });
  },
  toggle: () => {
    const next: ResolvedMode = resolvedModeOf(get()) === 'dark' ? 'light' : 'dark';
    get().setMode(next);
    return next;
  },
  setSystemDark: (systemDark) => set({ systemDark }),
}));

function resolvedModeOf(state: Pick<LookState, 'mode' | 'systemDark'>): ResolvedMode {
  return resolveMode(state.mode, state.systemDark);
}

export function useResolvedMode(): ResolvedMode {
  return useColorMode(resolvedModeOf);
}

/** The look-related fields of the user's saved preferences. */
export interface LookPreferences {
  themeMode?: unknown;
  themeId?: unknown;
  density?: unknown;
}

export function applyLookPreferences({ themeMode, themeId, density }: LookPreferences): void {
  const look = useColorMode.getState();
  if (density !== undefined && density !== null) look.setDensity(density);
  if (themeMode !== undefined && themeMode !== null) look.setMode(toColorMode(themeMode));
  if (themeId !== undefined && themeId !== null) look.setThemeId(toThemeId(themeId));
}

/** Follows the operating system's light/dark preference while mounted. */
export function useSystemColorScheme(): void {
  useEffect(() => {
    const query = globalThis.matchMedia?.(DARK_QUERY);
    if (!query) return;
    const update = () => useColorMode.getState().setSystemDark(query.matches);
    update();
    query.addEventListener('change', update);
    return () => query.removeEventListener('change', update);
  }, []);
}
