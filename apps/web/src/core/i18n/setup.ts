import { useDisplaySettings } from './display-settings';
import { LANGUAGE_STORAGE_KEY, formatLanguage, startLanguage } from './language';
import { writeLocalPreference } from './local-preference';
import { loadTable, tablesFor, type TablePart } from './tables';
import { FALLBACK_LANGUAGE, createTranslator } from './translator';

/**
 * The client's one translation instance (also registered with react-i18next). It starts without
 * texts: `initI18n()` loads what the first screen needs before the first render.
 */
export const i18n = createTranslator({}, startLanguage());

const loads = new Map<string, Promise<void>>();

function loadPart(language: string, part: TablePart): Promise<void> {
  const key = `${language}:${part}`;
  let loading = loads.get(key);
  if (!loading) {
    loading = loadTable(language, part).then((table) => void i18n.addResourceBundle(language, 'translation', table, true, true));
    // A failed download may be tried again later.
    loading.catch(() => loads.delete(key));
    loads.set(key, loading);
  }
  return loading;
}

/**
 * Adds the texts a language needs that are not loaded yet: the whole table, or only the first
 * screen's part (which the whole table, once there, already holds).
 */
export async function ensureTables(language: string, part: TablePart = 'full'): Promise<void> {
  await Promise.all(
    tablesFor(language, FALLBACK_LANGUAGE).map((lang) =>
      part === 'first-screen' && loads.has(`${lang}:full`) ? loads.get(`${lang}:full`) : loadPart(lang, part),
    ),
  );
}

/** Resolves when the current language's whole table is loaded; lazily loaded screens wait for it. */
export function allTexts(): Promise<void> {
  return ensureTables(i18n.language);
}

function applyLanguage(language: string): void {
  useDisplaySettings.getState().setLanguage(language);
  if (typeof document !== 'undefined') document.documentElement.lang = formatLanguage(language);
}

/**
 * Applies the start language to the date library and the document at once, and resolves when the
 * first screen's texts are loaded; the rest of the table starts loading at the same time. Safe to
 * call more than once.
 */
export async function initI18n(): Promise<typeof i18n> {
  applyLanguage(i18n.language);
  const full = allTexts();
  full.catch(() => undefined);
  await ensureTables(i18n.language, 'first-screen');
  return i18n;
}

/** Switches the interface language and remembers it on this device. */
export async function changeLanguage(language: string): Promise<void> {
  writeLocalPreference(LANGUAGE_STORAGE_KEY, language);
  await ensureTables(language);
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
