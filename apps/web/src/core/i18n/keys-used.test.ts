import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import en from '../../i18n/en.json';
import es from '../../i18n/es.json';
import { flattenTable, type TranslationTable } from './translator';

const SRC = resolve(dirname(fileURLToPath(import.meta.url)), '../..');

/** Client source files; tests and test helpers may use keys of their own fixture tables. */
function sourceFiles(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return entry.name === 'test' ? [] : sourceFiles(path);
    return /\.tsx?$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name) && !/^test-/.test(entry.name) ? [path] : [];
  });
}

interface KeyUse {
  key: string;
  where: string;
}

/** A call `t('a.b')` (also `i18n.t(...)`) with a literal key; a literal default text after it makes the key optional. */
const CALL = /(?<![\w$])t\(\s*(['"`])([A-Za-z][\w-]*(?:\.[\w-]+)+)\1\s*([,)])/g;
const WITH_DEFAULT = /^\s*(?:(['"`])|\{[^}]*\bdefaultValue\s*:)/;
/** `<Trans i18nKey="a.b">`. */
const TRANS = /\bi18nKey=\{?\s*(['"`])([A-Za-z][\w-]*(?:\.[\w-]+)+)\1/g;

function keysUsedIn(source: string, file: string): KeyUse[] {
  const lineOf = (index: number) => source.slice(0, index).split('\n').length;
  const uses: KeyUse[] = [];
  for (const match of source.matchAll(CALL)) {
    const [whole, , key, next] = match;
    const rest = source.slice(match.index + whole.length);
    if (next === ',' && WITH_DEFAULT.test(rest)) continue;
    uses.push({ key: key!, where: `${file}:${lineOf(match.index)}` });
  }
  for (const match of source.matchAll(TRANS)) uses.push({ key: match[2]!, where: `${file}:${lineOf(match.index)}` });
  return uses;
}

const tables = {
  en: flattenTable(en as TranslationTable),
  es: flattenTable(es as TranslationTable),
};

/** A plural key is looked up without its suffix. */
function hasKey(table: Map<string, unknown>, key: string): boolean {
  return table.has(key) || table.has(`${key}_other`);
}

describe('translation keys used by the client', () => {
  it('finds literal keys, and skips those given a default text', () => {
    const source = [
      "t('common.save')",
      'i18n.t("nav.dashboard", { count })',
      "t('common.scrollUp', 'Scroll up')",
      "t('x.y', { defaultValue: 'Text' })",
      "format('not.a.key')",
      't(`tasks.statuses.${status}`)',
      '<Trans i18nKey="auth.rights" />',
    ].join('\n');
    expect(keysUsedIn(source, 'f.tsx')).toEqual([
      { key: 'common.save', where: 'f.tsx:1' },
      { key: 'nav.dashboard', where: 'f.tsx:2' },
      { key: 'auth.rights', where: 'f.tsx:7' },
    ]);
  });

  it('are all in both tables', () => {
    const uses = sourceFiles(SRC).flatMap((path) => keysUsedIn(readFileSync(path, 'utf8'), relative(SRC, path)));
    const missing = uses.flatMap(({ key, where }) => {
      const languages = (['en', 'es'] as const).filter((language) => !hasKey(tables[language], key));
      return languages.length ? [`${key} (missing in ${languages.join(', ')}) used at ${where}`] : [];
    });
    expect(missing, `keys used in src but absent from the tables:\n${missing.join('\n')}`).toEqual([]);
  });
});
