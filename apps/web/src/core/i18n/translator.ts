import i18next, { type i18n as I18n } from 'i18next';
import { initReactI18next } from 'react-i18next';

/** A translation table as written: nested objects whose leaves are texts (or lists of lines). */
export interface TranslationTable {
  [key: string]: string | string[] | TranslationTable;
}

export type TranslationTables = Record<string, TranslationTable>;

export const FALLBACK_LANGUAGE = 'en';

/**
 * Builds a ready-to-use i18next instance over the given tables. Tables are
 * bundled, so initialisation is synchronous and `t` works as soon as this
 * returns; texts are shown as text, so placeholders are not HTML-escaped.
 */
export function createTranslator(tables: TranslationTables, language: string): I18n {
  const instance = i18next.createInstance();
  void instance.use(initReactI18next).init({
    lng: language,
    fallbackLng: FALLBACK_LANGUAGE,
    resources: Object.fromEntries(
      Object.entries(tables).map(([lang, table]) => [lang, { translation: table }]),
    ),
    initAsync: false,
    interpolation: { escapeValue: false },
    returnNull: false,
    react: { useSuspense: false },
  });
  return instance;
}

/** Every dotted key of a nested table (`{ a: { b: 'x' } }` gives `a.b`). */
export function flattenTable(table: TranslationTable, prefix = ''): Map<string, string | string[]> {
  const keys = new Map<string, string | string[]>();
  for (const [name, value] of Object.entries(table)) {
    const key = prefix ? `${prefix}.${name}` : name;
    if (typeof value === 'string' || Array.isArray(value)) keys.set(key, value);
    else for (const [inner, text] of flattenTable(value, key)) keys.set(inner, text);
  }
  return keys;
}
