import { describe, expect, it } from 'vitest';
import { formatLanguage, initialLanguage } from './language';

describe('start language', () => {
  it.each([
    ['en', 'es-ES', 'en'],
    ['es', 'en-US', 'es'],
    ['fr', 'es-MX', 'fr'],
    [null, 'es-MX', 'es'],
    [null, 'ES', 'es'],
    [null, 'en-GB', 'en'],
    [null, 'pt-BR', 'en'],
    [null, undefined, 'en'],
    ['  ', 'es', 'es'],
  ])('stored %o with system %o starts in %s', (stored, system, expected) => {
    expect(initialLanguage(stored, system)).toBe(expected);
  });

  it.each([
    ['es', 'es'],
    ['es-MX', 'es'],
    ['en', 'en'],
    ['fr', 'en'],
    [undefined, 'en'],
  ])('%o formats as %s', (language, expected) => {
    expect(formatLanguage(language)).toBe(expected);
  });
});
