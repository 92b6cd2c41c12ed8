import Box from '@mui/material/Box';
import ButtonBase from '@mui/material/ButtonBase';
import Typography from '@mui/material/Typography';
import { useTranslation } from 'react-i18next';
import { useColorMode, useResolvedMode } from '../theme/color-mode';
import { BASE_PALETTES, COLOR_THEMES, STATUS_COLORS, type ResolvedMode, type ThemeId } from '../theme/palette';
import { useRovingFocus } from './roving-focus';

export interface ThemePickerProps {
  /** With `onChange`, the picker is a form field; without, it sets the client's theme directly. */
  value?: ThemeId;
  onChange?: (themeId: ThemeId) => void;
  label: string;
}

/** Primary, secondary, paper, success and info of a theme in the given mode. */
function themeSwatches(theme: (typeof COLOR_THEMES)[number], mode: ResolvedMode): string[] {
  const base = BASE_PALETTES[mode];
  return [theme.primary[mode].main, base.secondary.main, base.background.paper, STATUS_COLORS[mode].success, STATUS_COLORS[mode].info];
}

export function ThemePicker({ value, onChange, label }: ThemePickerProps) {
  const { t } = useTranslation();
  const mode = useResolvedMode();
  const storedThemeId = useColorMode((state) => state.themeId);
  const setThemeId = useColorMode((state) => state.setThemeId);
  const current = value ?? storedThemeId;
  const choose = onChange ?? setThemeId;
  const selected = COLOR_THEMES.findIndex((theme) => theme.id === current);
  const roving = useRovingFocus(COLOR_THEMES.length, selected);

  return (
    <Box role="radiogroup" aria-label={label} sx={{ display: 'flex', flexWrap: 'wrap', gap: 1.5 }}>
      {COLOR_THEMES.map((theme, index) => {
        const checked = index === selected;
        const accent = theme.primary[mode].main;
        return (
          <ButtonBase
            key={theme.id}
            ref={roving.ref(index)}
            role="radio"
            aria-checked={checked}
            tabIndex={roving.tabIndex(index)}
            onKeyDown={roving.onKeyDown(index)}
            onClick={() => choose(theme.id)}
            sx={{
              width: 176,
              p: 1.5,
              display: 'flex',
              flexDirection: 'column',
              alignItems: 'stretch',
              gap: 1,
              textAlign: 'left',
              borderRadius: 2,
              border: 1,
              borderColor: checked ? accent : 'hairline',
              boxShadow: checked ? `0 0 0 1px ${accent}` : 'none',
              bgcolor: 'background.paper',
              '&.Mui-focusVisible': { outline: `2px solid ${accent}`, outlineOffset: 2 },
            }}
          >
            <Box sx={{ display: 'flex', alignItems: 'center', justifyContent: 'space-between' }}>
              <Box sx={{ display: 'flex', gap: 0.5 }} aria-hidden>
                {themeSwatches(theme, mode).map((color, swatch) => (
                  <Box key={swatch} sx={{ width: 16, height: 16, borderRadius: '50%', bgcolor: color, border: 1, borderColor: 'divider' }} />
                ))}
              </Box>
              <Box
                aria-hidden
                sx={{
                  width: 16,
                  height: 16,
                  borderRadius: '50%',
                  border: 2,
                  borderColor: checked ? accent : 'text.disabled',
                  display: 'grid',
                  placeItems: 'center',
                }}
              >
                {checked && <Box sx={{ width: 6, height: 6, borderRadius: '50%', bgcolor: accent }} />}
              </Box>
            </Box>
            <Typography variant="subtitle2" component="span" sx={{ fontWeight: 600 }}>
              {t(`theme.${theme.id}.name`)}
            </Typography>
            <Typography variant="body2" component="span" color="text.secondary">
              {t(`theme.${theme.id}.description`)}
            </Typography>
          </ButtonBase>
        );
      })}
    </Box>
  );
}
