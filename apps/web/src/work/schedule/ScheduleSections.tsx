import Button from '@mui/material/Button';
import MenuItem from '@mui/material/MenuItem';
import Stack from '@mui/material/Stack';
import TextField from '@mui/material/TextField';
import Typography from '@mui/material/Typography';
import { useTranslation } from 'react-i18next';
import { AdvancedRecurrence } from './AdvancedRecurrence';
import { NoticeControl } from './NoticeControl';
import { RenotifyControl } from './RenotifyControl';
import { buildRule, defaultParts, quickKind } from './rule';
import type { ScheduleValue } from './scheduleValue';

export interface ScheduleEditorProps {
  value: ScheduleValue;
  dueAtUtc: string | null;
  zone: string;
  onChange(value: ScheduleValue): void;
}

/**
 * The editors' main-tab schedule: a quick repeat choice (with a due date only), the re-notify
 * choice, and the way to the advanced section (`onOpenAdvanced` shows the editor's tab).
 */
export function QuickRepeat({ value, dueAtUtc, zone, onChange, onOpenAdvanced }: ScheduleEditorProps & { onOpenAdvanced(): void }) {
  const { t } = useTranslation();
  const kind = quickKind(value.recurrenceRule);
  const choose = (option: string) => {
    if (option === 'custom') return onOpenAdvanced();
    if (option === 'none') return onChange({ ...value, recurrenceRule: null });
    onChange({ ...value, recurrenceRule: buildRule(defaultParts(option as 'daily' | 'weekly', dueAtUtc, zone)) });
  };
  return (
    <Stack spacing={1.5} sx={{ alignItems: 'flex-start' }}>
      {dueAtUtc && (
        <TextField select label={t('schedule.quick.label')} value={kind} onChange={(event) => choose(event.target.value)} sx={{ minWidth: 220 }}>
          <MenuItem value="none">{t('schedule.quick.none')}</MenuItem>
          <MenuItem value="daily">{t('schedule.recurrence.presets.daily')}</MenuItem>
          <MenuItem value="weekly">{t('schedule.recurrence.presets.weekly')}</MenuItem>
          {kind === 'custom' && <MenuItem value="custom">{t('schedule.quick.custom')}</MenuItem>}
        </TextField>
      )}
      <RenotifyControl minutes={value.repeatMinutes} onChange={(repeatMinutes) => onChange({ ...value, repeatMinutes })} />
      <Button size="small" onClick={onOpenAdvanced}>
        {t('schedule.quick.advanced')}
      </Button>
    </Stack>
  );
}

/** The advanced scheduling section of the editors' "More options" tab. */
export function AdvancedScheduling({ value, dueAtUtc, zone, onChange }: ScheduleEditorProps) {
  const { t } = useTranslation();
  // A repeating item is notified by lead time only, so setting a rule drops a custom notice;
  // clearing the rule leaves the notice as it was.
  const changeRule = (recurrenceRule: string | null) =>
    onChange(recurrenceRule ? { ...value, recurrenceRule, notifyOverride: false, notifyAtUtc: null } : { ...value, recurrenceRule });
  return (
    <Stack component="section" spacing={2} aria-label={t('forms.sections.schedule')}>
      <Typography variant="subtitle2" component="h3">
        {t('forms.sections.schedule')}
      </Typography>
      {!dueAtUtc && (
        <Typography variant="caption" color="text.secondary">
          {t('schedule.dialog.needDue')}
        </Typography>
      )}
      <AdvancedRecurrence rule={value.recurrenceRule} dueAtUtc={dueAtUtc} zone={zone} onChange={changeRule} />
      <NoticeControl
        value={value}
        dueAtUtc={dueAtUtc}
        zone={zone}
        repeats={Boolean(value.recurrenceRule)}
        onChange={(notice) => onChange({ ...value, ...notice })}
      />
      {value.recurrenceRule && (
        <Typography variant="caption" color="text.secondary">
          {t('schedule.recurrence.completeAdvances')}
        </Typography>
      )}
    </Stack>
  );
}
