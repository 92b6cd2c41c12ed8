import Box from '@mui/material/Box';
import ButtonBase from '@mui/material/ButtonBase';
import { useTranslation } from 'react-i18next';
import { COLOR_THEMES, SWATCH_COLORS } from '../theme/palette';
import { AppIcon } from './icons';
import { useRovingFocus } from './roving-focus';

export interface ColorSwatchPickerProps {
  value: string | null | undefined;
  onChange: (color: string) => void;
  /** Accessible name of the group, e.g. the field's label. */
  label: string;
  disabled?: boolean;
}

function sameColor(a: string | null | undefined, b: string): boolean {
  return (a ?? '').toLowerCase() === b.toLowerCase();
}

/** Swatches are named after the theme whose colour they are. */
function swatchNameKey(color: string): string {
  const theme = COLOR_THEMES.find((candidate) => sameColor(candidate.primary.light.main, color));
  return `theme.${theme?.id ?? 'default'}.name`;
}

/** One radio swatch per theme colour; Enter or Space selects the focused one. */
export function ColorSwatchPicker({ value, onChange, label, disabled = false }: ColorSwatchPickerProps) {
  const { t } = useTranslation();
  const selected = SWATCH_COLORS.findIndex((color) => sameColor(value, color));
  const roving = useRovingFocus(SWATCH_COLORS.length, selected);
  return (
    <Box role="radiogroup" aria-label={label} aria-disabled={disabled || undefined} sx={{ display: 'flex', flexWrap: 'wrap', gap: 1 }}>
      {SWATCH_COLORS.map((color, index) => {
        const checked = index === selected;
        return (
          <ButtonBase
            key={color}
            ref={roving.ref(index)}
            role="radio"
            aria-checked={checked}
            aria-label={t(swatchNameKey(color))}
            title={color}
            disabled={disabled}
            tabIndex={roving.tabIndex(index)}
            onKeyDown={roving.onKeyDown(index)}
            onClick={() => onChange(color)}
            sx={{
              width: 36,
              height: 24,
              borderRadius: 1,
              bgcolor: color,
              color: '#ffffff',
              // The inner hairline keeps swatches close to the surface colour visible.
              boxShadow: (theme) =>
                checked
                  ? `0 0 0 2px ${theme.palette.background.paper}, 0 0 0 4px ${color}`
                  : `inset 0 0 0 1px ${theme.palette.divider}`,
              '&.Mui-focusVisible': { outline: (theme) => `2px solid ${theme.palette.text.primary}`, outlineOffset: 3 },
            }}
          >
            {checked && <AppIcon name="action.complete" sx={{ fontSize: 16 }} />}
          </ButtonBase>
        );
      })}
    </Box>
  );
}
