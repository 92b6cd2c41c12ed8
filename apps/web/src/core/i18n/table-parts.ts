import type { TranslationTable } from './translator';

/**
 * The texts the first screen (sign-in, the error screen, the install offer and the controls of
 * the access layout) needs, as key prefixes. They load before the first paint; the rest of the
 * table follows at once and every lazily loaded screen waits for it.
 */
export const FIRST_SCREEN_KEYS = ['app', 'auth', 'common', 'errors', 'pwa', 'settings.general.language'];

/** The part of a table under the given dotted key prefixes, keeping its nesting. */
export function pickKeys(table: TranslationTable, prefixes: readonly string[]): TranslationTable {
  const picked: TranslationTable = {};
  for (const prefix of prefixes) {
    const path = prefix.split('.');
    let source: TranslationTable[string] | undefined = table;
    for (const name of path) source = source && typeof source === 'object' && !Array.isArray(source) ? source[name] : undefined;
    if (source === undefined) continue;
    let target = picked;
    path.slice(0, -1).forEach((name) => {
      const next = target[name];
      target = (target[name] = next && typeof next === 'object' && !Array.isArray(next) ? next : {}) as TranslationTable;
    });
    target[path.at(-1)!] = source;
  }
  return picked;
}
