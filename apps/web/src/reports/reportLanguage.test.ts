import { describe, expect, it } from 'vitest';
import { normaliseLanguage, reportLanguage, type LanguageSources } from './reportLanguage';

describe('report language', () => {
  it.each([
    [' ES-mx ', 'es'],
    ['en_GB', 'en'],
    ['fr', null],
    ['', null],
    [null, null],
  ])('normalises %j to %j', (value, expected) => {
    expect(normaliseLanguage(value)).toBe(expected);
  });

  it.each<[string, LanguageSources, string]>([
    ['a configured organisation language wins over the interface', { organisationLanguage: 'es', organisationLanguageConfigured: true, interfaceLanguage: 'en' }, 'es'],
    ['an unconfigured organisation language is skipped', { organisationLanguage: 'es', organisationLanguageConfigured: false, ownerLanguage: 'en', interfaceLanguage: 'es' }, 'en'],
    ['an unusable value passes to the next source', { organisationLanguage: 'fr', organisationLanguageConfigured: true, ownerLanguage: 'de', userPreference: 'en-US' }, 'en'],
    ['the user locale stands in for a missing preference', { userLocale: 'en_US', interfaceLanguage: 'es' }, 'en'],
    ['the interface language comes last', { ownerLanguage: null, interfaceLanguage: 'en' }, 'en'],
    ['nothing usable gives Spanish', { interfaceLanguage: 'pt' }, 'es'],
  ])('%s', (_case, sources, expected) => {
    expect(reportLanguage(sources)).toBe(expected);
  });
});
