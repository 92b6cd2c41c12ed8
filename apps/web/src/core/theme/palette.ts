export type ColorMode = 'light' | 'dark' | 'system';
export type ResolvedMode = 'light' | 'dark';

export const BRAND = {
  navy: '#0b1f33',
  deepNavy: '#081726',
  blue: '#0b6bcb',
  teal: '#2ea9c6',
  mint: '#8ce0b0',
  gradient: 'linear-gradient(165deg, #17395a 0%, #1e456a 58%, #2a669e 130%)',
} as const;

/** Main, light and dark shades and the text colour on the main shade. */
export interface Shades {
  main: string;
  light: string;
  dark: string;
  contrastText: string;
}

const shades = (main: string, light: string, dark: string, contrastText: string): Shades => ({
  main,
  light,
  dark,
  contrastText,
});

/** The meaning colours are the same in every theme. */
export const STATUS_COLORS: Record<ResolvedMode, Record<'success' | 'warning' | 'error' | 'info', string>> = {
  light: { success: '#1f9d6b', warning: '#c9821a', error: '#cc4b48', info: '#2b8fb5' },
  dark: { success: '#4bbf8a', warning: '#e0a34a', error: '#e5726f', info: '#4fa8c8' },
};

export interface BasePalette {
  secondary: Shades;
  background: { default: string; paper: string; chrome: string; subtle: string; muted: string };
  text: { primary: string; secondary: string };
  divider: string;
  hairline: string;
  hover: string;
  table: { border: string; headText: string };
  shadow: { soft: string; raised: string };
  /** Web-view scroll bar thumb. */
  scrollThumb: string;
}

export const BASE_PALETTES: Record<ResolvedMode, BasePalette> = {
  light: {
    secondary: shades('#0b1f33', '#1a3350', '#081726', '#ffffff'),
    background: {
      default: '#f4f6f8',
      paper: '#ffffff',
      chrome: '#ffffff',
      subtle: 'rgba(11,31,51,0.03)',
      muted: 'rgba(11,31,51,0.06)',
    },
    text: { primary: '#16242f', secondary: '#5a6b7b' },
    divider: 'rgba(11,31,51,0.09)',
    hairline: 'rgba(11,31,51,0.08)',
    hover: 'rgba(11,31,51,0.04)',
    table: { border: 'rgba(11,31,51,0.07)', headText: 'rgba(11,31,51,0.58)' },
    shadow: { soft: '0 1px 2px rgba(11,31,51,0.06)', raised: '0 8px 24px rgba(11,31,51,0.10)' },
    scrollThumb: 'rgba(0,0,0,0.22)',
  },
  dark: {
    secondary: shades('#0f2337', '#1a3350', '#081726', '#ffffff'),
    background: {
      default: '#0a1420',
      paper: '#101f30',
      chrome: '#0d1a29',
      subtle: 'rgba(255,255,255,0.04)',
      muted: 'rgba(255,255,255,0.07)',
    },
    text: { primary: '#e7edf4', secondary: '#93a4b8' },
    divider: 'rgba(255,255,255,0.10)',
    hairline: 'rgba(255,255,255,0.08)',
    hover: 'rgba(255,255,255,0.06)',
    table: { border: 'rgba(255,255,255,0.08)', headText: 'rgba(255,255,255,0.62)' },
    shadow: { soft: '0 1px 2px rgba(0,0,0,0.5)', raised: '0 8px 24px rgba(0,0,0,0.55)' },
    scrollThumb: 'rgba(255,255,255,0.22)',
  },
};

export interface ColorTheme {
  id: string;
  primary: Record<ResolvedMode, Shades>;
}

/** In their order of presentation; names and descriptions are `theme.{id}.name` / `.description`. */
export const COLOR_THEMES = [
  {
    id: 'default',
    primary: { light: shades('#0b6bcb', '#3f8ede', '#0a5aac', '#ffffff'), dark: shades('#4a94e0', '#78b0ea', '#2f6fb5', '#06121e') },
  },
  {
    id: 'mandarin',
    primary: { light: shades('#e8710a', '#f5923f', '#b85705', '#ffffff'), dark: shades('#f0913f', '#f6b06b', '#c46f24', '#1a1005') },
  },
  {
    id: 'mint',
    primary: { light: shades('#2f9e6f', '#54bd8c', '#1f7a54', '#ffffff'), dark: shades('#5cc79a', '#8adcb8', '#3aa377', '#06140e') },
  },
  {
    id: 'blueberry',
    primary: { light: shades('#3b52c4', '#6b7ee0', '#2a3c9c', '#ffffff'), dark: shades('#7c90e8', '#a3b1f2', '#5a70cf', '#080d24') },
  },
  {
    id: 'lavender',
    primary: { light: shades('#7c6bd6', '#9f92e6', '#5f4fb5', '#ffffff'), dark: shades('#a99bf0', '#c6bdf6', '#8478d6', '#0e0a24') },
  },
  {
    id: 'raspberry',
    primary: { light: shades('#d6336c', '#e56a94', '#ab2455', '#ffffff'), dark: shades('#ef6f9c', '#f59bbb', '#d04c7f', '#250710') },
  },
  {
    id: 'indigo',
    primary: { light: shades('#3f51b5', '#6a7ad4', '#2c3d8f', '#ffffff'), dark: shades('#7f8ee0', '#a4b0ee', '#5b6bc7', '#080d24') },
  },
  {
    id: 'gray',
    primary: { light: shades('#5a6b7b', '#7f8f9e', '#3f4f5e', '#ffffff'), dark: shades('#93a4b8', '#b4c1cf', '#6f8093', '#0a1420') },
  },
  {
    id: 'charcoal',
    primary: { light: shades('#16242f', '#3f4f5e', '#0a1420', '#ffffff'), dark: shades('#cbd5e1', '#e2e8f0', '#94a3b8', '#0a1420') },
  },
] as const satisfies readonly ColorTheme[];

export type ThemeId = (typeof COLOR_THEMES)[number]['id'];
export const DEFAULT_THEME_ID: ThemeId = 'default';
export const THEME_IDS: readonly ThemeId[] = COLOR_THEMES.map((theme) => theme.id);

export function toThemeId(value: unknown): ThemeId {
  return THEME_IDS.find((id) => id === value) ?? DEFAULT_THEME_ID;
}

export function toColorMode(value: unknown): ColorMode {
  return value === 'light' || value === 'dark' ? value : 'system';
}

export function colorTheme(id: ThemeId): ColorTheme {
  return COLOR_THEMES.find((theme) => theme.id === id) ?? COLOR_THEMES[0];
}

/** A theme's swatch is its light main colour; the swatch picker offers each distinct one in theme order. */
export const SWATCH_COLORS: readonly string[] = [...new Set(COLOR_THEMES.map((theme) => theme.primary.light.main))];
