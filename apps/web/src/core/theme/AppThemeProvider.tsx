import { useLayoutEffect, type ReactNode } from 'react';
import CssBaseline from '@mui/material/CssBaseline';
import { ThemeProvider } from '@mui/material/styles';
import { useDisplaySettings } from '../i18n/display-settings';
import { formatLanguage } from '../i18n/language';
import { useColorMode, useResolvedMode, useSystemColorScheme } from './color-mode';
import { appTheme } from './create-theme';

/**
 * The look of everything inside: the theme for the chosen colour theme and the
 * resolved mode, and the base styles. It marks the document root with the
 * resolved mode and theme id (`data-color-mode`, `data-theme`) before the
 * first paint.
 */
export function AppThemeProvider({ children }: { children: ReactNode }) {
  useSystemColorScheme();
  const themeId = useColorMode((state) => state.themeId);
  const density = useColorMode((state) => state.density);
  const mode = useResolvedMode();
  const language = useDisplaySettings((state) => formatLanguage(state.language));

  useLayoutEffect(() => {
    const root = document.documentElement;
    root.dataset.colorMode = mode;
    root.dataset.theme = themeId;
  }, [mode, themeId]);

  return (
    <ThemeProvider theme={appTheme(themeId, mode, language, density)}>
      <CssBaseline enableColorScheme />
      {children}
    </ThemeProvider>
  );
}
