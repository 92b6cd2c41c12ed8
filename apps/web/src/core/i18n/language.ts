import { readLocalPreference } from './local-preference';

export const LANGUAGE_STORAGE_KEY = 'language';

/** The two languages the client has tables, dates and number formats for. */
export type FormatLanguage = 'es' | 'en';

/**
 * The interface language at start: the last choice stored on this device, else
 * Spanish for a Spanish system and English otherwise. A stored value the client
 * has no table for (for example `fr`) is kept: its texts fall back to English.
 */
export function initialLanguage(stored: string | null, systemLanguage: string | undefined): string {
  const chosen = stored?.trim();
  if (chosen) return chosen;
  return systemLanguage?.toLowerCase().startsWith('es') ? 'es' : 'en';
}

export function formatLanguage(language: string | undefined | null): FormatLanguage {
  return language?.toLowerCase().startsWith('es') ? 'es' : 'en';
}

export function startLanguage(): string {
  return initialLanguage(readLocalPreference(LANGUAGE_STORAGE_KEY), globalThis.navigator?.language);
}
