import { describe, expect, it } from 'vitest';
import { createTranslator, flattenTable, type TranslationTables } from './translator';

const tables: TranslationTables = {
  en: {
    common: { save: 'Save', showing: 'Showing {{shown}} of {{total}}', moreCount: '+{{count}} more' },
    only: { english: 'Only in English' },
    seats: { extra_one: '{{count}} extra seat', extra_other: '{{count}} extra seats' },
    markup: 'Name: {{name}}',
  },
  es: {
    common: { save: 'Guardar', showing: 'Mostrando {{shown}} de {{total}}', moreCount: '+{{count}} más' },
    seats: { extra_one: '{{count}} asiento extra', extra_other: '{{count}} asientos extra' },
    markup: 'Nombre: {{name}}',
  },
};

describe('translations', () => {
  it.each([
    ['es', 'common.save', undefined, 'Guardar'],
    ['en', 'common.save', undefined, 'Save'],
    ['es', 'common.showing', { shown: 3, total: 10 }, 'Mostrando 3 de 10'],
    ['es', 'common.moreCount', { count: 4 }, '+4 más'],
    ['es', 'only.english', undefined, 'Only in English'],
    ['fr', 'common.save', undefined, 'Save'],
    ['es', 'no.such.key', undefined, 'no.such.key'],
    ['es', 'no.such.key', { defaultValue: 'Texto dado' }, 'Texto dado'],
    ['es', 'common.save', { defaultValue: 'Texto dado' }, 'Guardar'],
    ['en', 'markup', { name: '<b>Ann & Bo</b>' }, 'Name: <b>Ann & Bo</b>'],
  ])('%s %s %o reads %s', (language, key, values, expected) => {
    expect(createTranslator(tables, language).t(key, values)).toBe(expected);
  });

  it.each([
    ['en', 0, '0 extra seats'],
    ['en', 1, '1 extra seat'],
    ['en', 2, '2 extra seats'],
    ['es', 1, '1 asiento extra'],
    ['es', 5, '5 asientos extra'],
  ])('%s plural for %d reads %s', (language, count, expected) => {
    expect(createTranslator(tables, language).t('seats.extra', { count })).toBe(expected);
  });
});

describe('flattening a table', () => {
  it('names every leaf by its dotted path', () => {
    expect([...flattenTable({ a: { b: 'x', c: { d: 'y' } }, e: ['one', 'two'] })]).toEqual([
      ['a.b', 'x'],
      ['a.c.d', 'y'],
      ['e', ['one', 'two']],
    ]);
  });
});
