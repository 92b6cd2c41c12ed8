/**
 * The look: colour modes, colour themes, typography and metrics.
 *
 * Wrap the application in `AppThemeProvider` (inside the router, outside the
 * query cache); it also provides the date pickers' localisation.
 *
 * `useColorMode` is the look store: `mode` (stored choice), `themeId`,
 * `setMode`, `setThemeId`, `toggle()`; `useResolvedMode()` gives `light` or
 * `dark`. Choices persist under `voran.color-mode` and `voran.theme-id`.
 * After sign-in (and on preference changes) call
 * `applyLookPreferences({ themeMode, themeId })` with the user's preferences.
 *
 * `ColorModeButton` toggles the mode; pass `onToggle` to save the new mode as
 * the `themeMode` preference when signed in. `BrandLogo` draws the brand mark
 * (`/brand/mark.png`) and wordmark.
 */
export { AppThemeProvider } from './AppThemeProvider';
export {
  useColorMode,
  useResolvedMode,
  resolveMode,
  applyLookPreferences,
  COLOR_MODE_STORAGE_KEY,
  THEME_ID_STORAGE_KEY,
  type LookPreferences,
} from './color-mode';
export { ColorModeButton, type ColorModeButtonProps } from './ColorModeButton';
export { BrandLogo, type BrandLogoProps } from './BrandLogo';
export { appTheme, FONT_FAMILY, MONO_FONT_FAMILY, RADII, TOOLBAR_HEIGHT } from './create-theme';
export {
  BRAND,
  STATUS_COLORS,
  BASE_PALETTES,
  COLOR_THEMES,
  THEME_IDS,
  DEFAULT_THEME_ID,
  SWATCH_COLORS,
  colorTheme,
  toColorMode,
  toThemeId,
  type ColorMode,
  type ResolvedMode,
  type ThemeId,
  type ColorTheme,
  type Shades,
} from './palette';
