import Box from '@mui/material/Box';
import MenuItem from '@mui/material/MenuItem';
import Stack from '@mui/material/Stack';
import TextField from '@mui/material/TextField';
import ToggleButton from '@mui/material/ToggleButton';
import ToggleButtonGroup from '@mui/material/ToggleButtonGroup';
import Typography from '@mui/material/Typography';
import { useTranslation } from 'react-i18next';
import { changeLanguage } from '../core/i18n';
import { TimeZonePicker } from '../core/i18n/TimeZonePicker';
import type { SettingsSectionProps } from '../core/settings/sections';
import { changeProfile, useProfile } from '../org/profileStore';
import type { DateFormatPreference, TimeFormatPreference } from '../org/records';
import { useTenant } from '../org/tenantStore';
import { usePreferenceControl } from './usePreferenceControl';

const DATE_FORMATS: [DateFormatPreference, string][] = [
  ['auto', 'settings.general.dateFormats.auto'],
  ['DD/MM/YYYY', 'settings.general.dateFormats.dmy'],
  ['MM/DD/YYYY', 'settings.general.dateFormats.mdy'],
  ['YYYY-MM-DD', 'settings.general.dateFormats.ymd'],
];
const TIME_FORMATS: [TimeFormatPreference, string][] = [
  ['auto', 'settings.general.timeFormats.auto'],
  ['12h', 'settings.general.timeFormats.h12'],
  ['24h', 'settings.general.timeFormats.h24'],
];

/** The user's own language, date and time formats and zone; every screen follows them at once. */
export function PersonalFormats({ notify }: SettingsSectionProps) {
  const { t } = useTranslation();
  const { preferences, set } = usePreferenceControl(notify);
  const profile = useProfile((state) => state.profile);
  const tenantZone = useTenant((state) => state.info?.timezone);
  const organisationZone = tenantZone ?? profile?.tenantTimezone ?? 'UTC';

  const chooseZone = async (zone: string | null) => {
    const next = zone?.trim() || null;
    if (next === (profile?.timezoneOverride ?? null)) return;
    try {
      await changeProfile({ timezone: next });
      notify('success', t('settings.profileSaved'));
    } catch {
      notify('error', t('common.error'));
    }
  };

  return (
    <Stack spacing={2} sx={{ maxWidth: 720 }}>
      <Box>
        <Typography id="personal-language" variant="body2" sx={{ mb: 0.5 }}>
          {t('settings.general.language')}
        </Typography>
        <ToggleButtonGroup
          exclusive
          value={preferences.language}
          aria-labelledby="personal-language"
          onChange={(_event, language: 'es' | 'en' | null) => {
            if (!language) return;
            void changeLanguage(language);
            set('language', language);
          }}
        >
          <ToggleButton value="es">Español</ToggleButton>
          <ToggleButton value="en">English</ToggleButton>
        </ToggleButtonGroup>
      </Box>
      <Stack direction={{ xs: 'column', sm: 'row' }} spacing={2}>
        <TextField select fullWidth label={t('settings.general.dateFormat')} value={preferences.dateFormat} onChange={(event) => set('dateFormat', event.target.value as DateFormatPreference)}>
          {DATE_FORMATS.map(([value, key]) => (
            <MenuItem key={value} value={value}>
              {t(key)}
            </MenuItem>
          ))}
        </TextField>
        <TextField select fullWidth label={t('settings.general.timeFormat')} value={preferences.timeFormat} onChange={(event) => set('timeFormat', event.target.value as TimeFormatPreference)}>
          {TIME_FORMATS.map(([value, key]) => (
            <MenuItem key={value} value={value}>
              {t(key)}
            </MenuItem>
          ))}
        </TextField>
      </Stack>
      <Box>
        <TimeZonePicker clearable label={t('settings.profile.timezone')} value={profile?.timezoneOverride ?? null} onChange={(zone) => void chooseZone(zone)} />
        <Typography variant="caption" color="text.secondary">
          {t('settings.profile.timezoneHelp', { tz: organisationZone })}
        </Typography>
      </Box>
    </Stack>
  );
}
