import Alert from '@mui/material/Alert';
import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import Chip from '@mui/material/Chip';
import CircularProgress from '@mui/material/CircularProgress';
import Divider from '@mui/material/Divider';
import IconButton from '@mui/material/IconButton';
import Stack from '@mui/material/Stack';
import Switch from '@mui/material/Switch';
import Tooltip from '@mui/material/Tooltip';
import Typography from '@mui/material/Typography';
import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { Fragment, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { serverMessageOr } from '../../core/api/errors';
import { useDisplayTimeZone, useFormatters } from '../../core/i18n/hooks';
import { AppIcon, EmptyState } from '../../core/ui';
import { scheduleApi, scheduleKeys, type ReportSchedule, type ScheduleBody } from './scheduleApi';
import { summaryLine } from './scheduleRules';
import { ScheduleDialog } from './ScheduleDialog';

interface Notice {
  severity: 'success' | 'error';
  text: string;
}

/** The user's scheduled reports below the generator: list, dialog, send now. */
export function ReportSchedulesSection() {
  const { t } = useTranslation();
  const format = useFormatters();
  const displayZone = useDisplayTimeZone();
  const queryClient = useQueryClient();
  const schedules = useQuery({ queryKey: scheduleKeys.all, queryFn: ({ signal }) => scheduleApi.list(signal) });
  const [dialog, setDialog] = useState<{ schedule: ReportSchedule | null } | null>(null);
  const [notice, setNotice] = useState<Notice | null>(null);

  // Every change refreshes everything under the key: the list and the allowed recipients.
  const refresh = () => queryClient.invalidateQueries({ queryKey: scheduleKeys.all });
  const failed = (error: unknown) => setNotice({ severity: 'error', text: serverMessageOr(error, t('common.error')) });
  const save = useMutation({
    mutationFn: ({ id, body }: { id: string | null; body: ScheduleBody }) => (id ? scheduleApi.update(id, body) : scheduleApi.create(body)),
    onSettled: refresh,
  });
  const toggle = useMutation({ mutationFn: (s: ReportSchedule) => scheduleApi.update(s.publicId, { isActive: !s.isActive }), onError: failed, onSettled: refresh });
  const remove = useMutation({ mutationFn: (s: ReportSchedule) => scheduleApi.remove(s.publicId), onError: failed, onSettled: refresh });
  // One flag for every "Send now" button: a run mails every recipient, so only one at a time.
  const run = useMutation({
    mutationFn: (s: ReportSchedule) => scheduleApi.run(s.publicId),
    onSuccess: (result) =>
      setNotice(
        result.status === 'sent'
          ? { severity: 'success', text: t('reports.schedules.sent', { count: result.recipients }) }
          : { severity: 'error', text: t('reports.schedules.notSent', { message: result.message ?? t('common.error') }) },
      ),
    onError: failed,
    onSettled: refresh,
  });

  const list = schedules.data ?? [];
  return (
    <Box component="section" aria-labelledby="report-schedules-title">
      <Stack direction="row" spacing={1} sx={{ alignItems: 'center', mb: 1 }}>
        <Typography id="report-schedules-title" variant="h6" component="h2" sx={{ flex: 1 }}>
          {t('reports.schedule.title')}
        </Typography>
        <Button variant="outlined" startIcon={<AppIcon name="action.add" />} onClick={() => setDialog({ schedule: null })}>
          {t('reports.schedule.new')}
        </Button>
      </Stack>
      {notice && (
        <Alert severity={notice.severity} onClose={() => setNotice(null)} sx={{ mb: 1 }} role={notice.severity === 'error' ? 'alert' : 'status'}>
          {notice.text}
        </Alert>
      )}
      {schedules.isLoading ? (
        <Stack sx={{ alignItems: 'center', py: 2 }}>
          <CircularProgress size={24} aria-label={t('common.loading')} />
        </Stack>
      ) : schedules.isError ? (
        <Alert
          severity="error"
          action={
            <Button color="inherit" size="small" onClick={() => void schedules.refetch()}>
              {t('common.retry')}
            </Button>
          }
        >
          {t('reports.schedules.loadError')}
        </Alert>
      ) : list.length === 0 ? (
        <EmptyState dense icon={<AppIcon name="nav.reports" />} title={t('reports.schedule.empty')} />
      ) : (
        <Box component="ul" sx={{ listStyle: 'none', m: 0, p: 0 }} aria-labelledby="report-schedules-title">
          {list.map((schedule, index) => (
            <Fragment key={schedule.publicId}>
              {index > 0 && <Divider component="li" aria-hidden />}
              <Box component="li" sx={{ display: 'flex', alignItems: 'center', gap: 1, py: 1, flexWrap: 'wrap' }}>
                <AppIcon name="nav.reports" color="action" />
                <Box sx={{ flex: 1, minWidth: 200 }}>
                  <Typography variant="subtitle2">{schedule.name}</Typography>
                  <Typography variant="body2" color="text.secondary">
                    {summaryLine(schedule, t)}
                  </Typography>
                  <Typography variant="caption" color="text.secondary" component="p">
                    {[
                      schedule.lastRunAt ? t('reports.schedules.lastRun', { when: format.dateTime(schedule.lastRunAt, displayZone) }) : null,
                      schedule.nextRunAt ? t('reports.schedules.nextRun', { when: format.dateTime(schedule.nextRunAt, displayZone) }) : null,
                    ]
                      .filter(Boolean)
                      .join(' · ')}
                  </Typography>
                  {schedule.lastRunStatus === 'failed' && (
                    <Typography variant="caption" color="error" component="p">
                      {t('reports.schedules.lastFailed', { message: schedule.lastError ?? t('common.error') })}
                    </Typography>
                  )}
                </Box>
                <Chip size="small" label={t(`reports.types.${schedule.reportType}`)} sx={{ display: { xs: 'none', sm: 'inline-flex' } }} />
                <Button size="small" disabled={run.isPending} onClick={() => run.mutate(schedule)}>
                  {t('reports.schedule.runNow')}
                </Button>
                <Tooltip title={t('common.edit')}>
                  <IconButton aria-label={`${t('common.edit')}: ${schedule.name}`} onClick={() => setDialog({ schedule })}>
                    <AppIcon name="action.edit" fontSize="small" />
                  </IconButton>
                </Tooltip>
                <Tooltip title={t('common.delete')}>
                  <IconButton aria-label={`${t('common.delete')}: ${schedule.name}`} onClick={() => remove.mutate(schedule)}>
                    <AppIcon name="action.delete" fontSize="small" />
                  </IconButton>
                </Tooltip>
                <Tooltip title={schedule.isActive ? t('reports.schedule.active') : t('reports.schedule.inactive')}>
                  <Switch
                    checked={schedule.isActive}
                    onChange={() => toggle.mutate(schedule)}
                    slotProps={{ input: { 'aria-label': `${schedule.isActive ? t('reports.schedule.active') : t('reports.schedule.inactive')}: ${schedule.name}` } }}
                  />
                </Tooltip>
              </Box>
            </Fragment>
          ))}
        </Box>
      )}
      <ScheduleDialog
        open={dialog !== null}
        schedule={dialog?.schedule ?? null}
        onClose={() => setDialog(null)}
        onSave={(body) => save.mutateAsync({ id: dialog?.schedule?.publicId ?? null, body })}
      />
    </Box>
  );
}
