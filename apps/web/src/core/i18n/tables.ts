import type { TranslationTable } from './translator';

export type TablePart = 'first-screen' | 'full';

type Loader = () => Promise<{ default: TranslationTable }>;

/**
 * Each language's table is its own chunk, so start-up downloads only the one it shows, and of
 * that first the part the first screen needs. A language without a table is shown in English,
 * the fallback.
 */
const tableLoaders: Record<string, Record<TablePart, Loader>> = {
  en: { 'first-screen': () => import('../../i18n/en.json?first-screen'), full: () => import('../../i18n/en.json') },
  es: { 'first-screen': () => import('../../i18n/es.json?first-screen'), full: () => import('../../i18n/es.json') },
};

/** The table languages a language needs: its own when it has one, else the fallback. */
export function tablesFor(language: string, fallback: string): string[] {
  const own = language.toLowerCase().split('-')[0] ?? '';
  return own in tableLoaders ? [own] : [fallback];
}

export async function loadTable(language: string, part: TablePart): Promise<TranslationTable> {
  const load = tableLoaders[language]?.[part];
  if (!load) throw new Error(`no translation table for ${language}`);
  return (await load()).default;
}
