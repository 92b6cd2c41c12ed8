import IconButton from '@mui/material/IconButton';
import { DeferredTooltip } from '../ui/DeferredTooltip';
import type { SxProps, Theme } from '@mui/material/styles';
import { useTranslation } from 'react-i18next';
import { ShellIcon } from '../ui/shell-icons';
import { useColorMode, useResolvedMode } from './color-mode';
import type { ResolvedMode } from './palette';

export interface ColorModeButtonProps {
  /** Told the new mode after each press; the signed-in header saves it as the `themeMode` preference. */
  onToggle?: (mode: ResolvedMode) => void;
  sx?: SxProps<Theme>;
}

/** Switches between light and dark; the label names the mode a press leads to. */
export function ColorModeButton({ onToggle, sx }: ColorModeButtonProps) {
  const { t } = useTranslation();
  const resolved = useResolvedMode();
  const toggle = useColorMode((state) => state.toggle);
  const label = resolved === 'dark' ? t('auth.themeLight') : t('auth.themeDark');
  return (
    <DeferredTooltip title={label}>
      <IconButton aria-label={label} onClick={() => onToggle?.(toggle())} sx={sx}>
        <ShellIcon name={resolved === 'dark' ? 'toggle.light' : 'toggle.dark'} fontSize="small" />
      </IconButton>
    </DeferredTooltip>
  );
}
