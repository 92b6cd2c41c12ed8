import { useDisplaySettings } from './display-settings';
import { LANGUAGE_STORAGE_KEY, formatLanguage, startLanguage } from './language';
import { writeLocalPreference } from './local-preference';
import { bundledTables } from './tables';
import { createTranslator } from './translator';

/** The client's one translation instance (also registered with react-i18next). */
export const i18n = createTranslator(bundledTables, startLanguage());

function applyLanguage(language: string): void {
  useDisplaySettings.getState().setLanguage(language);
  if (typeof document !== 'undefined') document.documentElement.lang = formatLanguage(language);
}

/** Applies the start language to the date library and the document; safe to call more than once. */
export function initI18n(): typeof i18n {
  applyLanguage(i18n.language);
  return i18n;
}

/** Switches the interface language and remembers it on this device. */
export async function changeLanguage(language: string): Promise<void> {
  writeLocalPreference(LANGUAGE_STORAGE_KEY, language);
  await i18n.changeLanguage(language);
  applyLanguage(language);
}

/** The display-related fields of the user's saved preferences. */
export interface DisplayPreferences {
  language?: string | null;
  dateFormat?: unknown;
  timeFormat?: unknown;
}

/** Applies the user's saved language and date/time formats once the profile is loaded or its preferences change. */
export async function applyDisplayPreferences(preferences: DisplayPreferences): Promise<void> {
  useDisplaySettings.getState().setFormats(preferences);
  const language = preferences.language?.trim();
  if (language && language !== i18n.language) await changeLanguage(language);
}
