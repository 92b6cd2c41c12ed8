import { describe, expect, it } from 'vitest';
import { appTheme } from './create-theme';
import { COLOR_THEMES, SWATCH_COLORS, THEME_IDS, toColorMode, toThemeId } from './palette';

describe('stored values', () => {
  it.each([
    ['light', 'light'],
    ['dark', 'dark'],
    ['system', 'system'],
    ['DARK', 'system'],
    [null, 'system'],
    ['', 'system'],
  ])('colour mode %o reads %s', (stored, expected) => {
    expect(toColorMode(stored)).toBe(expected);
  });

  it.each([
    ['mint', 'mint'],
    ['charcoal', 'charcoal'],
    ['ocean', 'default'],
    [null, 'default'],
  ])('theme id %o reads %s', (stored, expected) => {
    expect(toThemeId(stored)).toBe(expected);
  });
});

describe('themes', () => {
  it('lists the nine themes in their order of presentation', () => {
    expect(THEME_IDS).toEqual(['default', 'mandarin', 'mint', 'blueberry', 'lavender', 'raspberry', 'indigo', 'gray', 'charcoal']);
  });

  it('offers each theme swatch colour once, in theme order', () => {
    expect(SWATCH_COLORS).toEqual(['#0b6bcb', '#e8710a', '#2f9e6f', '#3b52c4', '#7c6bd6', '#d6336c', '#3f51b5', '#5a6b7b', '#16242f']);
  });

  it.each([
    ['default', 'light', ['#0b6bcb', '#3f8ede', '#0a5aac', '#ffffff']],
    ['default', 'dark', ['#4a94e0', '#78b0ea', '#2f6fb5', '#06121e']],
    ['raspberry', 'dark', ['#ef6f9c', '#f59bbb', '#d04c7f', '#250710']],
    ['charcoal', 'light', ['#16242f', '#3f4f5e', '#0a1420', '#ffffff']],
    ['charcoal', 'dark', ['#cbd5e1', '#e2e8f0', '#94a3b8', '#0a1420']],
  ] as const)('%s in %s mode has primary %o', (id, mode, shades) => {
    const { primary } = appTheme(id, mode, 'es').palette;
    expect([primary.main, primary.light, primary.dark, primary.contrastText]).toEqual(shades);
  });

  it.each([
    ['light', { success: '#1f9d6b', warning: '#c9821a', error: '#cc4b48', info: '#2b8fb5' }, '#f4f6f8', '#ffffff', '#16242f'],
    ['dark', { success: '#4bbf8a', warning: '#e0a34a', error: '#e5726f', info: '#4fa8c8' }, '#0a1420', '#101f30', '#e7edf4'],
  ] as const)('every theme shares the %s base and status colours', (mode, status, background, paper, text) => {
    for (const { id } of COLOR_THEMES) {
      const { palette } = appTheme(id, mode, 'en');
      expect({
        success: palette.success.main,
        warning: palette.warning.main,
        error: palette.error.main,
        info: palette.info.main,
      }).toEqual(status);
      expect([palette.background.default, palette.background.paper, palette.text.primary]).toEqual([background, paper, text]);
    }
  });

  it('builds each combination once', () => {
    expect(appTheme('mint', 'dark', 'es')).toBe(appTheme('mint', 'dark', 'es'));
    expect(appTheme('mint', 'dark', 'es')).not.toBe(appTheme('mint', 'light', 'es'));
  });

  it('sets the typography and metrics', () => {
    const theme = appTheme('default', 'light', 'en');
    expect(theme.spacing(2)).toBe('12px');
    expect(theme.typography.body1.fontSize).toBe('0.8125rem');
    expect(theme.typography.button.textTransform).toBe('none');
    expect(theme.breakpoints.values).toEqual({ xs: 0, sm: 600, md: 900, lg: 1200, xl: 1536 });
    expect(theme.zIndex.modal).toBe(1300);
  });
});
