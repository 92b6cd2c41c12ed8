import MenuItem from '@mui/material/MenuItem';
import Stack from '@mui/material/Stack';
import TextField from '@mui/material/TextField';
import Typography from '@mui/material/Typography';
import { DateTimePicker } from '@mui/x-date-pickers/DateTimePicker';
import dayjs from 'dayjs';
import { useTranslation } from 'react-i18next';
import { NOTICE_PRESETS, noticePreset, type ScheduleValue } from './scheduleValue';

type NoticeFields = Pick<ScheduleValue, 'leadMinutes' | 'notifyOverride' | 'notifyAtUtc'>;

export interface NoticeControlProps {
  value: NoticeFields;
  dueAtUtc: string | null;
  zone: string;
  repeats: boolean;
  /** The subtask reminder has lead times only. */
  allowCustom?: boolean;
  onChange(value: NoticeFields): void;
}

const AT_DUE = 'at-due';
const CUSTOM = 'custom';

/** When the notice comes: at the due time, a lead time before it, or (for an item that does not repeat) a chosen instant. */
export function NoticeControl({ value, dueAtUtc, zone, repeats, allowCustom = true, onChange }: NoticeControlProps) {
  const { t } = useTranslation();
  const customOffered = allowCustom && !repeats;
  const shown =
    value.notifyOverride && !repeats ? CUSTOM : value.leadMinutes === null ? AT_DUE : String(value.leadMinutes);
  const extra = value.leadMinutes !== null && !noticePreset(value.leadMinutes) ? value.leadMinutes : null;

  const choose = (option: string) => {
    if (option === CUSTOM) onChange({ leadMinutes: null, notifyOverride: true, notifyAtUtc: value.notifyAtUtc ?? dueAtUtc });
    else onChange({ leadMinutes: option === AT_DUE ? null : Number(option), notifyOverride: false, notifyAtUtc: null });
  };

  return (
    <Stack spacing={1}>
      <TextField select label={t('schedule.lead.label')} value={shown} onChange={(event) => choose(event.target.value)} sx={{ maxWidth: 280 }}>
        <MenuItem value={AT_DUE}>{t('schedule.lead.atDue')}</MenuItem>
        {NOTICE_PRESETS.map((preset) => (
          <MenuItem key={preset.minutes} value={String(preset.minutes)}>
            {t(preset.key)}
          </MenuItem>
        ))}
        {extra !== null && <MenuItem value={String(extra)}>{`${extra} ${t('schedule.lead.minutesShort')}`}</MenuItem>}
        {customOffered && (
          <MenuItem value={CUSTOM} disabled={!dueAtUtc}>
            {t('schedule.lead.custom')}
          </MenuItem>
        )}
      </TextField>
      {shown === CUSTOM && (
        <DateTimePicker
          label={t('schedule.lead.customLabel')}
          timezone={zone}
          value={value.notifyAtUtc ? dayjs(value.notifyAtUtc) : null}
          onChange={(moment) => onChange({ ...value, notifyAtUtc: moment?.isValid() ? moment.utc().toISOString() : null })}
          slotProps={{ field: { clearable: true }, textField: { sx: { maxWidth: 280 } } }}
        />
      )}
      <Typography variant="caption" color="text.secondary">
        {t(repeats ? 'schedule.lead.recurringHint' : 'schedule.lead.hint')}
      </Typography>
    </Stack>
  );
}
