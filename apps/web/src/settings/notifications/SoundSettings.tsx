import Button from '@mui/material/Button';
import MenuItem from '@mui/material/MenuItem';
import Slider from '@mui/material/Slider';
import Stack from '@mui/material/Stack';
import TextField from '@mui/material/TextField';
import Typography from '@mui/material/Typography';
import { useTranslation } from 'react-i18next';
import type { SettingsSectionProps } from '../../core/settings/sections';
import { DEFAULT_PREFERENCES } from '../../org/defaults';
import { soundPlayer } from '../../notifications/sound/soundPlayer';
import { SettingsGroup } from './SettingsGroup';
import { SettingSwitch } from './SettingSwitch';
import { usePreferenceControl } from '../usePreferenceControl';

export const TONES = ['none', 'soft', 'melodic', 'bright', 'gentle', 'alert', 'chime', 'bell', 'pulse', 'urgent'] as const;

/** Whether sounds play, how loud, and the reminder tone, which can be heard from here. */
export function SoundSettings({ notify }: SettingsSectionProps) {
  const { t } = useTranslation();
  const { preferences, set } = usePreferenceControl(notify);
  // The service replaces the object whole, so every change carries all of it.
  const sounds = { ...DEFAULT_PREFERENCES.notificationSounds, ...preferences.notificationSounds };
  const tone = preferences.notificationTone;
  const preview = (name: string) => {
    soundPlayer.unlockAudio();
    soundPlayer.previewTone(name, sounds.volume);
  };

  return (
    <SettingsGroup title={t('settings.notifications.sounds')}>
      <SettingSwitch
        label={t('settings.notifications.soundEnabled')}
        checked={sounds.enabled !== false}
        onChange={(enabled) => set('notificationSounds', { ...sounds, enabled })}
      />
      <div>
        <Typography id="volume-label" variant="body2">
          {t('settings.notifications.volume')}
        </Typography>
        <Slider
          aria-labelledby="volume-label"
          min={0}
          max={1}
          step={0.05}
          value={sounds.volume}
          valueLabelDisplay="auto"
          valueLabelFormat={(value) => `${Math.round(value * 100)} %`}
          onChange={(_event, value) => set('notificationSounds', { ...sounds, volume: value as number })}
        />
      </div>
      <Stack direction="row" spacing={1} sx={{ alignItems: 'center' }}>
        <TextField
          select
          size="small"
          label={t('settings.notifications.tone')}
          value={tone}
          onChange={(event) => {
            set('notificationTone', event.target.value);
            if (event.target.value !== 'none') preview(event.target.value);
          }}
          sx={{ minWidth: 220 }}
        >
          {TONES.map((name) => (
            <MenuItem key={name} value={name}>
              {t(`settings.notifications.tones.${name}`)}
            </MenuItem>
          ))}
        </TextField>
        <Button size="small" disabled={tone === 'none'} onClick={() => preview(tone)}>
          {t('settings.notifications.previewTone')}
        </Button>
      </Stack>
    </SettingsGroup>
  );
}
