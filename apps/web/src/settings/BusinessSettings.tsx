import Box from '@mui/material/Box';
import MenuItem from '@mui/material/MenuItem';
import Stack from '@mui/material/Stack';
import Switch from '@mui/material/Switch';
import TextField from '@mui/material/TextField';
import Typography from '@mui/material/Typography';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useProfile } from '../org/profileStore';
import type { TenantSettingsChanges, WeekDay } from '../org/records';
import { roleRules } from '../org/roleRules';
import { changeTenantSettings, loadTenant, tenantStore, useTenant } from '../org/tenantStore';

const DAYS: WeekDay[] = [1, 2, 3, 4, 5, 6, 7];
const COMPLETE_TIME = /^([01]\d|2[0-3]):[0-5]\d$/;

/**
 * A time sent only once it is complete and left (blur or Enter), and only when it changed: every
 * typed digit would otherwise be a request, and a half-typed "01:00" a refusal under the user's
 * hands. An end at or before the start is a shift that ends the next day.
 */
function TimeField({ label, stored, disabled, onCommit }: { label: string; stored: string; disabled: boolean; onCommit(value: string): void }) {
  const [value, setValue] = useState(stored);
  useEffect(() => setValue(stored), [stored]);
  const commit = () => {
    if (COMPLETE_TIME.test(value) && value !== stored) onCommit(value);
    else setValue(stored);
  };
  return (
    <TextField
      type="time"
      size="small"
      value={value}
      disabled={disabled}
      onChange={(event) => setValue(event.target.value)}
      onBlur={commit}
      onKeyDown={(event) => {
        if (event.key === 'Enter') commit();
      }}
      slotProps={{ htmlInput: { 'aria-label': label, step: 60 } }}
      sx={{ width: 130 }}
    />
  );
}

/** The organisation's week: its first day and its working hours, each change sent on its own. */
export function BusinessSettings({ onError }: { onError(): void }) {
  const { t } = useTranslation();
  const editor = useProfile((state) => roleRules.organisationEditor(state.profile));
  const settings = useTenant((state) => state.settings);
  useEffect(() => {
    if (tenantStore.getState().status === 'idle') void loadTenant();
  }, []);
  const send = (changes: TenantSettingsChanges) => void changeTenantSettings(changes).catch(onError);
  return (
    <Stack spacing={2}>
      <Typography variant="subtitle1" component="h3">
        {t('settings.general.organization')}
      </Typography>
      <TextField
        select
        size="small"
        label={t('settings.general.weekStartsOn')}
        value={settings.weekStartsOn}
        disabled={!editor}
        onChange={(event) => send({ weekStartsOn: Number(event.target.value) === 0 ? 0 : 1 })}
        sx={{ maxWidth: 240 }}
      >
        <MenuItem value={0}>{t('settings.general.sunday')}</MenuItem>
        <MenuItem value={1}>{t('settings.general.monday')}</MenuItem>
      </TextField>
      <Box>
        <Typography variant="body2" sx={{ mb: 1 }}>
          {t('settings.general.workingDays')}
        </Typography>
        <Stack spacing={1}>
          {DAYS.map((day) => {
            const schedule = settings.weeklySchedule[day];
            const name = t(`settings.general.weekdays.${day}`);
            return (
              <Stack key={day} direction="row" spacing={1} sx={{ alignItems: 'center' }} data-testid={`working-day-${day}`}>
                <Switch checked={schedule.enabled} disabled={!editor} onChange={(event) => send({ weeklySchedule: { [day]: { enabled: event.target.checked } } })} slotProps={{ input: { 'aria-label': name } }} />
                <Typography variant="body2" sx={{ width: 40 }}>
                  {name}
                </Typography>
                <TimeField label={`${name} · ${t('settings.general.workStart')}`} stored={schedule.start} disabled={!editor || !schedule.enabled} onCommit={(start) => send({ weeklySchedule: { [day]: { start } } })} />
                <Typography variant="body2">–</Typography>
                <TimeField label={`${name} · ${t('settings.general.workEnd')}`} stored={schedule.end} disabled={!editor || !schedule.enabled} onCommit={(end) => send({ weeklySchedule: { [day]: { end } } })} />
              </Stack>
            );
          })}
        </Stack>
      </Box>
    </Stack>
  );
}
