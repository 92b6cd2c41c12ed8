import Alert from '@mui/material/Alert';
import Button from '@mui/material/Button';
import Chip from '@mui/material/Chip';
import CircularProgress from '@mui/material/CircularProgress';
import FormControlLabel from '@mui/material/FormControlLabel';
import FormHelperText from '@mui/material/FormHelperText';
import FormLabel from '@mui/material/FormLabel';
import MenuItem from '@mui/material/MenuItem';
import Stack from '@mui/material/Stack';
import Switch from '@mui/material/Switch';
import TextField from '@mui/material/TextField';
import { useQuery } from '@tanstack/react-query';
import { useEffect, useId, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { serverMessageOr } from '../../core/api/errors';
import { useDisplayTimeZone, useFormatters } from '../../core/i18n/hooks';
import { DialogShell } from '../../core/ui/DialogShell';
import { offeredScopes } from '../../dashboard/dashboardStats';
import { useProfile } from '../../org/profileStore';
import { REPORT_TYPES } from '../reportTypes';
import { RECIPIENTS_STALE_MS, scheduleApi, scheduleKeys, type ReportSchedule, type ScheduleBody } from './scheduleApi';
import { bodyOf, formFor, FREQUENCIES, HOURS, hourLabel, MONTH_DAYS, recipientsFor, WEEKDAYS, type ScheduleForm } from './scheduleRules';

export interface ScheduleDialogProps {
  open: boolean;
  /** The schedule edited; null for a new one. */
  schedule: ReportSchedule | null;
  onClose: () => void;
  /** Saves; the dialog closes when it succeeds and keeps its values when it fails. */
  onSave: (body: ScheduleBody) => Promise<unknown>;
}

export function ScheduleDialog({ open, schedule, onClose, onSave }: ScheduleDialogProps) {
  const { t } = useTranslation();
  const format = useFormatters();
  const displayZone = useDisplayTimeZone();
  const profile = useProfile((state) => state.profile);
  const offered = useMemo(() => offeredScopes(profile), [profile]);
  const [form, setForm] = useState<ScheduleForm>(() => formFor(schedule, offered));
  const [saving, setSaving] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const recipientsLabel = useId();

  const allowed = useQuery({
    queryKey: scheduleKeys.recipients,
    queryFn: ({ signal }) => scheduleApi.recipients(signal),
    staleTime: RECIPIENTS_STALE_MS,
    enabled: open,
  });

  // Fresh values each time the dialog opens on a schedule (or on none).
  useEffect(() => {
    if (!open) return;
    setForm(formFor(schedule, offered));
    setFailure(null);
    // Not on profile changes: the effect below applies those without undoing the user's edits.
  }, [open, schedule]);

  // A stored scope the profile no longer offers becomes the widest offered as soon as it is known.
  useEffect(() => {
    setForm((current) => (offered.includes(current.scope) || offered.length === 0 ? current : { ...current, scope: formFor(null, offered).scope }));
  }, [offered]);

  const recipients = useMemo(
    () => recipientsFor(allowed.data ?? [], schedule?.recipients ?? null, profile?.email),
    [allowed.data, schedule, profile?.email],
  );
  const change = <Key extends keyof ScheduleForm>(key: Key, value: ScheduleForm[Key]) => setForm((current) => ({ ...current, [key]: value }));
  const canSave = !saving && !allowed.isLoading && form.name.trim() !== '' && recipients.length > 0;

  const submit = async () => {
    if (!canSave) return;
    setSaving(true);
    setFailure(null);
    try {
      await onSave(bodyOf(form, recipients, displayZone));
      onClose();
    } catch (error) {
      setFailure(serverMessageOr(error, t('common.error')));
    } finally {
      setSaving(false);
    }
  };

  return (
    <DialogShell
      open={open}
      onClose={onClose}
      title={schedule ? t('reports.schedule.edit') : t('reports.schedule.new')}
      busy={saving}
      onSubmit={() => void submit()}
      footer={
        <>
          <Button onClick={onClose} disabled={saving} color="inherit">
            {t('common.cancel')}
          </Button>
          <Button type="submit" variant="contained" disabled={!canSave} startIcon={saving ? <CircularProgress size={16} color="inherit" /> : undefined}>
            {t('common.save')}
          </Button>
        </>
      }
    >
      <Stack spacing={2} sx={{ pt: 1 }}>
        {failure && <Alert severity="error">{failure}</Alert>}
        <TextField label={t('reports.schedule.name')} value={form.name} onChange={(event) => change('name', event.target.value)} required autoFocus />
        <Stack direction={{ xs: 'column', sm: 'row' }} spacing={2}>
          <TextField select fullWidth label={t('reports.schedule.type')} value={form.reportType} onChange={(event) => change('reportType', event.target.value as ScheduleForm['reportType'])}>
            {REPORT_TYPES.map(({ type }) => (
              <MenuItem key={type} value={type}>
                {t(`reports.types.${type}`)}
              </MenuItem>
            ))}
          </TextField>
          <TextField select fullWidth label={t('reports.schedule.frequency')} value={form.frequency} onChange={(event) => change('frequency', event.target.value as ScheduleForm['frequency'])}>
            {FREQUENCIES.map((frequency) => (
              <MenuItem key={frequency} value={frequency}>
                {t(`reports.frequencies.${frequency}`)}
              </MenuItem>
            ))}
          </TextField>
        </Stack>
        {form.reportType === 'overview' && (
          <TextField select label={t('reports.scope')} value={form.scope} helperText={t('reports.schedule.scopeHint')} onChange={(event) => change('scope', event.target.value as ScheduleForm['scope'])}>
            {offered.map((scope) => (
              <MenuItem key={scope} value={scope}>
                {t(`dashboard.scope.${scope}`)}
              </MenuItem>
            ))}
          </TextField>
        )}
        <Stack direction={{ xs: 'column', sm: 'row' }} spacing={2}>
          <TextField
            select
            fullWidth
            label={t('reports.schedule.hour')}
            value={form.hour}
            helperText={t('reports.schedule.hourHint', { timezone: format.zoneLabel(displayZone) })}
            onChange={(event) => change('hour', Number(event.target.value))}
          >
            {HOURS.map((hour) => (
              <MenuItem key={hour} value={hour}>
                {hourLabel(hour)}
              </MenuItem>
            ))}
          </TextField>
          {form.frequency === 'weekly' && (
            <TextField select fullWidth label={t('reports.schedule.dayOfWeek')} value={form.dayOfWeek} onChange={(event) => change('dayOfWeek', Number(event.target.value))}>
              {WEEKDAYS.map((day) => (
                <MenuItem key={day} value={day}>
                  {t(`reports.weekdays.${day}`)}
                </MenuItem>
              ))}
            </TextField>
          )}
          {form.frequency === 'monthly' && (
            <TextField select fullWidth label={t('reports.schedule.dayOfMonth')} value={form.dayOfMonth} onChange={(event) => change('dayOfMonth', Number(event.target.value))}>
              {MONTH_DAYS.map((day) => (
                <MenuItem key={day} value={day}>
                  {day}
                </MenuItem>
              ))}
            </TextField>
          )}
        </Stack>
        <Stack spacing={0.5} role="group" aria-labelledby={recipientsLabel}>
          <FormLabel id={recipientsLabel}>{t('reports.schedule.recipients')}</FormLabel>
          <Stack direction="row" sx={{ flexWrap: 'wrap', gap: 0.5 }}>
            {allowed.isLoading ? <CircularProgress size={18} aria-label={t('common.loading')} /> : recipients.map((address) => <Chip key={address} label={address} size="small" />)}
          </Stack>
          <FormHelperText>{t('reports.schedule.recipientsHint')}</FormHelperText>
        </Stack>
        <FormControlLabel
          control={<Switch checked={form.isActive} onChange={(event) => change('isActive', event.target.checked)} />}
          label={form.isActive ? t('reports.schedule.active') : t('reports.schedule.inactive')}
        />
      </Stack>
    </DialogShell>
  );
}
