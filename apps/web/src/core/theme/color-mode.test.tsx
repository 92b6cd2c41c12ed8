import { act, cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { changeLanguage } from '../i18n';
import { AppThemeProvider, ColorModeButton, applyLookPreferences, useColorMode } from './index';
import { installMatchMedia } from './test-media';

const DARK = '(prefers-color-scheme: dark)';

beforeEach(async () => {
  localStorage.clear();
  useColorMode.setState({ mode: 'system', themeId: 'default', systemDark: false });
  await changeLanguage('en');
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe('look store', () => {
  it.each([
    ['dark', 'mint', 'dark', 'mint'],
    ['sepia', 'ocean', 'system', 'default'],
  ])('reads stored %s / %s as %s / %s', async (mode, themeId, expectedMode, expectedTheme) => {
    localStorage.setItem('voran.color-mode', mode);
    localStorage.setItem('voran.theme-id', themeId);
    vi.resetModules();
    const { useColorMode } = await import('./color-mode');
    expect([useColorMode.getState().mode, useColorMode.getState().themeId]).toEqual([expectedMode, expectedTheme]);
  });

  it('stores every change at once', async () => {
    useColorMode.getState().setMode('dark');
    useColorMode.getState().setThemeId('lavender');
    expect([localStorage.getItem('voran.color-mode'), localStorage.getItem('voran.theme-id')]).toEqual(['dark', 'lavender']);
  });

  it('applies saved preferences, ignoring absent fields', async () => {
    applyLookPreferences({ themeMode: 'light', themeId: 'indigo' });
    applyLookPreferences({ themeMode: null });
    expect([useColorMode.getState().mode, useColorMode.getState().themeId]).toEqual(['light', 'indigo']);
  });
});

describe('theme provider and colour-mode button', () => {
  it('follows the system while in system mode, then a press stores the opposite explicitly', async () => {
    const media = installMatchMedia({ [DARK]: false });
    const saved = vi.fn();
    render(
      <AppThemeProvider>
        <ColorModeButton onToggle={saved} />
      </AppThemeProvider>,
    );
    const root = document.documentElement;
    expect([root.dataset.colorMode, root.dataset.theme]).toEqual(['light', 'default']);
    expect(screen.getByRole('button', { name: 'Dark theme' })).toBeInTheDocument();

    act(() => media.set(DARK, true));
    expect(root.dataset.colorMode).toBe('dark');

    await userEvent.click(screen.getByRole('button', { name: 'Light theme' }));
    expect(saved).toHaveBeenCalledWith('light');
    expect(useColorMode.getState().mode).toBe('light');
    expect(localStorage.getItem('voran.color-mode')).toBe('light');
    expect(root.dataset.colorMode).toBe('light');

    act(() => media.set(DARK, false));
    act(() => media.set(DARK, true));
    expect(root.dataset.colorMode).toBe('light');
  });

  it('marks the document with the chosen theme', async () => {
    installMatchMedia();
    useColorMode.getState().setMode('dark');
    useColorMode.getState().setThemeId('raspberry');
    render(<AppThemeProvider>content</AppThemeProvider>);
    expect([document.documentElement.dataset.colorMode, document.documentElement.dataset.theme]).toEqual(['dark', 'raspberry']);
  });
});
