import MenuItem from '@mui/material/MenuItem';
import Stack from '@mui/material/Stack';
import TextField from '@mui/material/TextField';
import Typography from '@mui/material/Typography';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { atLeastOne, RENOTIFY_PRESETS, renotifyPreset } from './scheduleValue';

export interface RenotifyControlProps {
  minutes: number | null;
  onChange(minutes: number | null): void;
}

const NEVER = 'never';
const CUSTOM = 'custom';

/** "Keep reminding until done": never, a preset period, or any number of minutes. */
export function RenotifyControl({ minutes, onChange }: RenotifyControlProps) {
  const { t } = useTranslation();
  // Custom stays chosen while the control is open, also when the number typed equals a preset.
  const [custom, setCustom] = useState(() => minutes !== null && !renotifyPreset(minutes));
  const shown = custom ? CUSTOM : minutes === null ? NEVER : String(minutes);

  const choose = (option: string) => {
    if (option === CUSTOM) {
      if (!custom) onChange(minutes === null || renotifyPreset(minutes) ? 5 : minutes);
      setCustom(true);
      return;
    }
    setCustom(false);
    onChange(option === NEVER ? null : Number(option));
  };

  return (
    <Stack spacing={1}>
      <Stack direction="row" spacing={1} sx={{ alignItems: 'flex-start', flexWrap: 'wrap', rowGap: 1 }}>
        <TextField select label={t('schedule.repeat.label')} value={shown} onChange={(event) => choose(event.target.value)} sx={{ minWidth: 240 }}>
          <MenuItem value={NEVER}>{t('schedule.repeat.never')}</MenuItem>
          {RENOTIFY_PRESETS.map((preset) => (
            <MenuItem key={preset.minutes} value={String(preset.minutes)}>
              {t(preset.key)}
            </MenuItem>
          ))}
          <MenuItem value={CUSTOM}>{t('schedule.repeat.custom')}</MenuItem>
        </TextField>
        {custom && (
          <TextField
            type="number"
            label={t('schedule.repeat.customLabel')}
            value={minutes ?? 5}
            onChange={(event) => onChange(atLeastOne(event.target.value))}
            slotProps={{ htmlInput: { min: 1, max: 10080, step: 1 } }}
            sx={{ width: 150 }}
          />
        )}
      </Stack>
      {minutes !== null && (
        <Typography variant="caption" color="text.secondary">
          {t('schedule.repeat.hint')}
        </Typography>
      )}
    </Stack>
  );
}
