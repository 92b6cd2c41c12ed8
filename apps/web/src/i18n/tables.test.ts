import { describe, expect, it } from 'vitest';
import en from './en.json';
import es from './es.json';

// Keys per first-level group; `common` includes `common.refresh`, the label of the refresh buttons,
// `schedule` the 19 texts of a rule read as a sentence (`schedule.sentence`), and `views` the 9
// texts of moving items by keyboard and screen reader (`views.dnd`).
const KEYS_PER_GROUP: Record<string, number> = {
  app: 1, assignments: 29, auth: 81, calendar: 19, common: 45, dashboard: 33, emailPreferences: 12,
  errors: 3, forms: 5, groups: 20, inbox: 26, lanes: 7, members: 7, myWork: 17, nav: 13, notes: 42,
  notifications: 8, pwa: 4, reminders: 50, reports: 94, richText: 10, schedule: 90, settings: 313,
  shell: 11, storage: 51, table: 5, tags: 6, tasks: 102, teams: 23, theme: 18, users: 48, views: 44,
};
const EXPECTED_KEY_COUNT = 1237;

type Text = string | string[];

// Flattens a nested table to dotted keys. A leaf is a text or a list of lines
// (the role scope lists); anything else is reported as a malformed entry.
function flatten(table: unknown, prefix = '', out = new Map<string, Text>(), bad: string[] = []) {
  for (const [name, value] of Object.entries(table as Record<string, unknown>)) {
    const key = prefix ? `${prefix}.${name}` : name;
    if (typeof value === 'string') {
      out.set(key, value);
    } else if (Array.isArray(value) && value.every((line) => typeof line === 'string')) {
      out.set(key, value as string[]);
    } else if (value !== null && typeof value === 'object' && !Array.isArray(value)) {
      flatten(value, key, out, bad);
    } else {
      bad.push(key);
    }
  }
  return { texts: out, bad };
}

function placeholders(text: Text): string[] {
  const joined = Array.isArray(text) ? text.join('\n') : text;
  return [...new Set([...joined.matchAll(/\{\{\s*([^}]+?)\s*\}\}/g)].map((m) => m[1] ?? ''))].sort();
}

const tables = { en: flatten(en), es: flatten(es) };
const enKeys = [...tables.en.texts.keys()].sort();

describe('translation tables', () => {
  it.each(Object.entries(tables))('%s has only text leaves', (_lang, { bad }) => {
    expect(bad).toEqual([]);
  });

  it('hold the same keys in both languages', () => {
    expect([...tables.es.texts.keys()].sort()).toEqual(enKeys);
  });

  it('hold the expected number of keys', () => {
    expect(tables.en.texts.size).toBe(EXPECTED_KEY_COUNT);
    expect(tables.es.texts.size).toBe(EXPECTED_KEY_COUNT);
  });

  it('hold the expected number of keys in each group', () => {
    const perGroup: Record<string, number> = {};
    for (const key of enKeys) {
      const group = key.slice(0, key.indexOf('.'));
      perGroup[group] = (perGroup[group] ?? 0) + 1;
    }
    expect(perGroup).toEqual(KEYS_PER_GROUP);
  });

  it.each(Object.entries(tables))('%s has no empty texts', (_lang, { texts }) => {
    const empty = [...texts].filter(([, text]) =>
      Array.isArray(text) ? text.length === 0 || text.some((line) => !line.trim()) : !text.trim(),
    );
    expect(empty.map(([key]) => key)).toEqual([]);
  });

  it('use the same placeholders in both languages', () => {
    const mismatched = enKeys.filter((key) => {
      const spanish = tables.es.texts.get(key);
      return spanish === undefined || placeholders(tables.en.texts.get(key)!).join() !== placeholders(spanish).join();
    });
    expect(mismatched).toEqual([]);
  });

  it('write placeholders without stray braces', () => {
    const stray = [...tables.en.texts, ...tables.es.texts].filter(([, text]) => {
      const withoutPlaceholders = (Array.isArray(text) ? text.join('\n') : text).replace(/\{\{[^{}]+\}\}/g, '');
      return /[{}]/.test(withoutPlaceholders);
    });
    expect(stray.map(([key]) => key)).toEqual([]);
  });

  it('give every plural key both its one and other forms, and no bare form beside them', () => {
    const plural = /_(one|other)$/;
    const bases = new Set(enKeys.filter((key) => plural.test(key)).map((key) => key.replace(plural, '')));
    const broken = [...bases].filter(
      (base) => !tables.en.texts.has(`${base}_one`) || !tables.en.texts.has(`${base}_other`) || tables.en.texts.has(base),
    );
    expect(broken).toEqual([]);
    expect(bases.size).toBe(10);
  });

  it('put the count into every plural other form', () => {
    const others = enKeys.filter((key) => key.endsWith('_other'));
    const withoutCount = others.filter(
      (key) => !placeholders(tables.en.texts.get(key)!).includes('count'),
    );
    expect(withoutCount).toEqual([]);
  });
});
