import Button from '@mui/material/Button';
import IconButton from '@mui/material/IconButton';
import Stack from '@mui/material/Stack';
import TextField from '@mui/material/TextField';
import Typography from '@mui/material/Typography';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { SettingsSectionProps } from '../../core/settings/sections';
import { AppIcon } from '../../core/ui/icons';
import { DEFAULT_PREFERENCES } from '../../org/defaults';
import type { DoNotDisturb } from '../../org/records';
import { isCompleteTime, NEW_QUIET_WINDOW } from './quietWindows';
import { SettingsGroup } from './SettingsGroup';
import { SettingSwitch } from './SettingSwitch';
import { usePreferenceControl } from '../usePreferenceControl';

type QuietWindow = DoNotDisturb['windows'][number];

/**
 * One window's two times. A time being typed stays here until it is a whole HH:mm: a half-typed
 * one would be refused by the service and wipe what the user was typing.
 */
function WindowRow({ window, index, onCommit, onRemove }: { window: QuietWindow; index: number; onCommit(next: QuietWindow): void; onRemove(): void }) {
  const { t } = useTranslation();
  const [draft, setDraft] = useState(window);
  useEffect(() => setDraft(window), [window]);
  const commit = (next: QuietWindow) => {
    if (isCompleteTime(next.start) && isCompleteTime(next.end) && (next.start !== window.start || next.end !== window.end)) onCommit(next);
  };
  const field = (part: 'start' | 'end', label: string) => (
    <TextField
      type="time"
      size="small"
      label={label}
      value={draft[part]}
      slotProps={{ htmlInput: { 'aria-label': `${label} ${index + 1}`, step: 60 }, inputLabel: { shrink: true } }}
      onChange={(event) => {
        const next = { ...draft, [part]: event.target.value };
        setDraft(next);
        commit(next);
      }}
      onBlur={() => commit(draft)}
      sx={{ width: 130 }}
    />
  );
  return (
    <Stack direction="row" spacing={1} sx={{ alignItems: 'center' }}>
      {field('start', t('settings.notifications.dndWindowStart'))}
      {field('end', t('settings.notifications.dndWindowEnd'))}
      <IconButton aria-label={`${t('settings.notifications.dndRemove')} ${index + 1}`} onClick={onRemove}>
        <AppIcon name="action.delete" fontSize="small" />
      </IconButton>
    </Stack>
  );
}

/** Do not disturb: quiet windows in the user's own local time, and whether critical alerts pass. */
export function QuietHoursSettings({ notify }: SettingsSectionProps) {
  const { t } = useTranslation();
  const { preferences, set } = usePreferenceControl(notify);
  // Sent whole every time: the service replaces the object.
  const dnd: DoNotDisturb = { ...DEFAULT_PREFERENCES.dnd, ...preferences.dnd };
  const save = (changes: Partial<DoNotDisturb>) => set('dnd', { ...dnd, ...changes });
  const windows = dnd.windows;

  return (
    <SettingsGroup title={t('settings.notifications.dnd')}>
      <SettingSwitch label={t('settings.notifications.dndEnabled')} checked={dnd.enabled} onChange={(enabled) => save({ enabled })} />
      <SettingSwitch
        label={t('settings.notifications.dndAllowCritical')}
        checked={dnd.allowCritical !== false}
        onChange={(allowCritical) => save({ allowCritical })}
      />
      <Typography variant="body2">
        {t('settings.notifications.dndWindows')}
        {windows.length === 0 && ` · ${t('settings.notifications.dndNoWindows')}`}
      </Typography>
      {windows.map((window, index) => (
        <WindowRow
          // Windows have no identity of their own; the position is what the user edits.
          key={index}
          index={index}
          window={window}
          onCommit={(next) => save({ windows: windows.map((each, at) => (at === index ? next : each)) })}
          onRemove={() => save({ windows: windows.filter((_, at) => at !== index) })}
        />
      ))}
      <div>
        <Button size="small" startIcon={<AppIcon name="action.add" fontSize="small" />} onClick={() => save({ windows: [...windows, NEW_QUIET_WINDOW] })}>
          {t('settings.notifications.dndAddWindow')}
        </Button>
      </div>
    </SettingsGroup>
  );
}
