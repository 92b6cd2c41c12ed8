import { render } from '@testing-library/react';
import type { ReactNode } from 'react';
import { I18nextProvider } from 'react-i18next';
import { MemoryRouter } from 'react-router';
import { describe, expect, it } from 'vitest';
import { LoginScreen } from '../../access/LoginScreen';
import es from '../../i18n/es.json';
import en from '../../i18n/en.json';
import { ErrorScreen } from '../errors/ErrorScreen';
import InstallOffer from '../pwa/InstallOffer';
import { AppThemeProvider } from '../theme/AppThemeProvider';
import { FIRST_SCREEN_KEYS, pickKeys } from './table-parts';
import { createTranslator } from './translator';

describe('picking part of a table', () => {
  const table = { a: { b: 'x', c: { d: 'y' }, e: ['l1', 'l2'] }, f: 'z', g: { h: 'w' } };
  it.each<[string, string[], object]>([
    ['a whole section', ['a'], { a: table.a }],
    ['one nested key beside a section', ['a.c.d', 'f'], { a: { c: { d: 'y' } }, f: 'z' }],
    ['two keys of one section merge', ['a.b', 'a.e'], { a: { b: 'x', e: ['l1', 'l2'] } }],
    ['unknown prefixes are left out', ['a.zz', 'nope'], {}],
  ])('%s', (_case, prefixes, expected) => {
    expect(pickKeys(table, prefixes)).toEqual(expected);
  });
});

/** Any text or accessible name that is still a key shows the first-screen part lacks it. */
function untranslated(container: HTMLElement): string[] {
  const looksLikeKey = /\b[a-z]+[A-Za-z]*\.[a-z][A-Za-z]*(\.[A-Za-z]+)*\b/g;
  const texts = [
    container.textContent ?? '',
    ...[...container.querySelectorAll('[aria-label],[title],[placeholder]')].flatMap((node) =>
      ['aria-label', 'title', 'placeholder'].map((name) => node.getAttribute(name) ?? ''),
    ),
  ];
  return texts.flatMap((text) => text.match(looksLikeKey) ?? []).filter((match) => !/example\.com|\d/.test(match));
}

describe('the first screen’s texts', () => {
  it.each([
    ['es', es],
    ['en', en],
  ])('cover the sign-in, error and install screens in %s', (language, table) => {
    const firstScreenOnly = createTranslator({ [language]: pickKeys(table, FIRST_SCREEN_KEYS) }, language);
    const inFirstScreen = (node: ReactNode) =>
      render(
        <I18nextProvider i18n={firstScreenOnly}>
          <MemoryRouter>
            <AppThemeProvider>{node}</AppThemeProvider>
          </MemoryRouter>
        </I18nextProvider>,
      ).container;
    expect(untranslated(inFirstScreen(<LoginScreen />))).toEqual([]);
    expect(untranslated(inFirstScreen(<ErrorScreen />))).toEqual([]);
    expect(untranslated(inFirstScreen(<InstallOffer offer="install" onInstall={() => undefined} onDismiss={() => undefined} />))).toEqual([]);
  });
});
