import { createTheme, type Theme } from '@mui/material/styles';
import { enUS, esES } from '@mui/material/locale';
import type { FormatLanguage } from '../i18n/language';
import { BASE_PALETTES, STATUS_COLORS, colorTheme, type ResolvedMode, type ThemeId } from './palette';
import './theme-augmentation';

export const FONT_FAMILY = '"Inter Variable", "Inter", "Roboto", "Helvetica", "Arial", sans-serif';
/** Clock digits. */
// The shipped variable font registers itself as "JetBrains Mono Variable".
export const MONO_FONT_FAMILY = '"JetBrains Mono Variable", "JetBrains Mono", "SFMono-Regular", "Consolas", monospace';
/** Corner radii in pixels: small details, controls (buttons, chips, inputs), menus (popovers, alerts), cards (paper, dialogs). */
export const RADII = { small: 4, control: 6, menu: 8, card: 12 } as const;
export const TOOLBAR_HEIGHT = 48;

const EASING = 'cubic-bezier(0.4, 0, 0.2, 1)';
const componentLocales: Record<FormatLanguage, typeof enUS> = { es: esES, en: enUS };

export type Density = 'compact' | 'comfortable';

function buildTheme(themeId: ThemeId, mode: ResolvedMode, language: FormatLanguage, density: Density): Theme {
  // Comfortable gives controls their full size and lists their full row height.
  const size = density === 'compact' ? 'small' : 'medium';
  const dense = density === 'compact';
  const base = BASE_PALETTES[mode];
  const status = STATUS_COLORS[mode];
  return createTheme(
    {
      palette: {
        mode,
        primary: colorTheme(themeId).primary[mode],
        secondary: base.secondary,
        success: { main: status.success },
        warning: { main: status.warning },
        error: { main: status.error },
        info: { main: status.info },
        background: base.background,
        text: base.text,
        divider: base.divider,
        action: { hover: base.hover },
        hairline: base.hairline,
        table: base.table,
        elevation: base.shadow,
      },
      typography: {
        fontFamily: FONT_FAMILY,
        fontSize: 13,
        body1: { fontSize: '0.8125rem', lineHeight: 1.5 },
        body2: { fontSize: '0.75rem' },
        caption: { fontSize: '0.6875rem', fontWeight: 500 },
        h1: { fontWeight: 700 },
        h2: { fontWeight: 700 },
        h3: { fontWeight: 700 },
        h4: { fontWeight: 700 },
        h5: { fontWeight: 700, fontSize: '1.15rem' },
        h6: { fontWeight: 600, fontSize: '0.975rem' },
        button: { textTransform: 'none', fontWeight: 600 },
      },
      spacing: 6,
      shape: { borderRadius: RADII.control },
      breakpoints: { values: { xs: 0, sm: 600, md: 900, lg: 1200, xl: 1536 } },
      zIndex: { appBar: 1100, drawer: 1200, modal: 1300, snackbar: 1400, tooltip: 1500 },
      transitions: {
        easing: { easeInOut: EASING },
        duration: { shortest: 150, shorter: 150, short: 200, standard: 200 },
      },
      components: {
        MuiCssBaseline: {
          styleOverrides: {
            '*::-webkit-scrollbar': { width: 6, height: 6 },
            '*::-webkit-scrollbar-track': { background: 'transparent' },
            '*::-webkit-scrollbar-thumb': { backgroundColor: base.scrollThumb, borderRadius: 8 },
          },
        },
        MuiButton: {
          defaultProps: { size, disableElevation: true },
          styleOverrides: { root: { borderRadius: RADII.control } },
        },
        MuiIconButton: { defaultProps: { size } },
        MuiToggleButton: { defaultProps: { size } },
        MuiTextField: { defaultProps: { size } },
        MuiFormControl: { defaultProps: { size } },
        MuiAutocomplete: { defaultProps: { size } },
        MuiCheckbox: { defaultProps: { size } },
        MuiRadio: { defaultProps: { size } },
        MuiSwitch: { defaultProps: { size } },
        MuiFab: { defaultProps: { size } },
        MuiChip: { defaultProps: { size }, styleOverrides: { root: { borderRadius: RADII.control } } },
        MuiList: { defaultProps: { dense } },
        MuiMenuItem: { defaultProps: { dense } },
        MuiTable: { defaultProps: { size } },
        MuiToolbar: {
          defaultProps: { variant: 'dense' },
          styleOverrides: { dense: { minHeight: TOOLBAR_HEIGHT } },
        },
        MuiOutlinedInput: { styleOverrides: { root: { borderRadius: RADII.control } } },
        MuiPaper: {
          styleOverrides: { root: { backgroundImage: 'none' }, rounded: { borderRadius: RADII.card } },
        },
        MuiCard: {
          styleOverrides: {
            root: { borderRadius: RADII.card, border: `1px solid ${base.hairline}`, boxShadow: base.shadow.soft },
          },
        },
        MuiDialog: { styleOverrides: { paper: { borderRadius: RADII.card } } },
        MuiPopover: {
          styleOverrides: {
            paper: { borderRadius: RADII.menu, border: `1px solid ${base.hairline}`, boxShadow: base.shadow.raised },
          },
        },
        MuiMenu: {
          styleOverrides: {
            paper: { borderRadius: RADII.menu, border: `1px solid ${base.hairline}`, boxShadow: base.shadow.raised },
          },
        },
        MuiAlert: { styleOverrides: { root: { borderRadius: RADII.menu } } },
        MuiTableCell: {
          styleOverrides: {
            root: { borderColor: base.table.border },
            head: { color: base.table.headText, fontWeight: 600 },
          },
        },
        MuiTableRow: { styleOverrides: { hover: { '&:hover': { backgroundColor: base.hover } } } },
        MuiTableHead: { styleOverrides: { root: { backgroundColor: base.hover } } },
      },
    },
    componentLocales[language],
  );
}

const cache = new Map<string, Theme>();

/** The theme for a (colour theme, resolved mode, language) triple, built once per triple. */
export function appTheme(themeId: ThemeId, mode: ResolvedMode, language: FormatLanguage, density: Density = 'compact'): Theme {
  const key = `${themeId}:${mode}:${language}:${density}`;
  let theme = cache.get(key);
  if (!theme) {
    theme = buildTheme(themeId, mode, language, density);
    cache.set(key, theme);
  }
  return theme;
}
