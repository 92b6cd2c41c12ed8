import Divider from '@mui/material/Divider';
import Stack from '@mui/material/Stack';
import ToggleButton from '@mui/material/ToggleButton';
import ToggleButtonGroup from '@mui/material/ToggleButtonGroup';
import Typography from '@mui/material/Typography';
import { useTranslation } from 'react-i18next';
import type { SettingsSectionProps } from '../core/settings/sections';
import { ThemePicker } from '../core/ui/ThemePicker';
import type { ThemeId } from '../core/theme/palette';
import type { Preferences } from '../org/records';
import { SectionHeading } from './SectionHeading';
import { usePreferenceControl } from './usePreferenceControl';

const MODES = [
  ['light', 'settings.appearance.themeLight'],
  ['dark', 'settings.appearance.themeDark'],
  ['system', 'settings.appearance.themeSystem'],
] as const;
const DENSITIES = [
  ['compact', 'settings.appearance.compact'],
  ['comfortable', 'settings.appearance.comfortable'],
] as const;

function Choice<K extends 'themeMode' | 'density'>({
  label,
  value,
  options,
  onChange,
}: {
  label: string;
  value: Preferences[K];
  options: readonly (readonly [Preferences[K], string])[];
  onChange(value: Preferences[K]): void;
}) {
  const { t } = useTranslation();
  const id = `appearance-${label}`;
  return (
    <Stack spacing={0.5}>
      <Typography id={id} variant="subtitle2" component="h3">
        {label}
      </Typography>
      <ToggleButtonGroup exclusive value={value} aria-labelledby={id} onChange={(_event, picked: Preferences[K] | null) => picked && onChange(picked)}>
        {options.map(([option, key]) => (
          <ToggleButton key={option} value={option}>
            {t(key)}
          </ToggleButton>
        ))}
      </ToggleButtonGroup>
    </Stack>
  );
}

/** The user's look: colour theme, light or dark, and how dense the screens are. */
export function AppearanceSection({ notify }: SettingsSectionProps) {
  const { t } = useTranslation();
  const { preferences, set } = usePreferenceControl(notify);
  return (
    <Stack spacing={2}>
      <SectionHeading title={t('settings.appearance.title')} description={t('settings.appearance.description')} />
      <Divider />
      <Stack spacing={3} sx={{ maxWidth: 720 }}>
        <Stack spacing={0.5}>
          <Typography variant="subtitle2" component="h3">
            {t('settings.appearance.theme')}
          </Typography>
          <ThemePicker label={t('settings.appearance.theme')} value={preferences.themeId as ThemeId} onChange={(themeId) => set('themeId', themeId)} />
        </Stack>
        <Choice<'themeMode'> label={t('settings.appearance.mode')} value={preferences.themeMode} options={MODES} onChange={(mode) => set('themeMode', mode)} />
        <Choice<'density'> label={t('settings.appearance.density')} value={preferences.density} options={DENSITIES} onChange={(density) => set('density', density)} />
      </Stack>
    </Stack>
  );
}
