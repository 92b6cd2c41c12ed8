import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import Divider from '@mui/material/Divider';
import InputAdornment from '@mui/material/InputAdornment';
import Stack from '@mui/material/Stack';
import TextField from '@mui/material/TextField';
import ToggleButton from '@mui/material/ToggleButton';
import ToggleButtonGroup from '@mui/material/ToggleButtonGroup';
import Typography from '@mui/material/Typography';
import useMediaQuery from '@mui/material/useMediaQuery';
import { useTheme } from '@mui/material/styles';
import { Fragment, useMemo, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { useDisplayTimeZone } from '../core/i18n/hooks';
import { useSession } from '../core/session/sessionStore';
import { EmptyState, KpiStrip, type KpiCard } from '../core/ui';
import { AppIcon } from '../core/ui/icons';
import { RefreshButton } from '../core/ui/RefreshButton';
import { ReminderRow, type ReminderRowActions } from '../reminders/ReminderRow';
import { TaskRow, type TaskRowActions } from '../tasks/TaskRow';
import { useItemDialogs } from '../work/editor/useItemDialogs';
import { ListStatus } from '../work/ListStatus';
import { useMinuteTick } from '../work/schedule';
import { useMyReminders, useMyTasks, useRemainingPages } from '../work/useWorkLists';
import { buildMyWork, DUE_FILTERS, isOpenReminder, isOpenTask, KIND_FILTERS, type DueFilter, type KindFilter } from './myWorkRules';

const KPI_LOOK = {
  total: { color: 'primary', icon: 'nav.myWork' },
  overdue: { color: 'error', icon: 'lane.overdue' },
  today: { color: 'warning', icon: 'lane.today' },
  upcoming: { color: 'info', icon: 'lane.week' },
} as const;

/** A list holds open work first; once a page ends in closed work, the rest is closed too. */
const lastIsOpen = <T,>(isOpen: (item: T) => boolean) => (items: T[]) => items.length === 0 || isOpen(items[items.length - 1]!);

/** The open tasks and reminders assigned to the signed-in user, by due window. */
export function MyWorkScreen() {
  const { t } = useTranslation();
  const theme = useTheme();
  const narrow = useMediaQuery(theme.breakpoints.down('sm'));
  const navigate = useNavigate();
  const zone = useDisplayTimeZone();
  const now = useMinuteTick();
  const userId = useSession((state) => state.user?.publicId ?? null);
  const [kind, setKind] = useState<KindFilter>('all');
  const [due, setDue] = useState<DueFilter>('all');
  const [search, setSearch] = useState('');
  const filter = { assigneeId: userId, search };
  const tasks = useMyTasks(filter);
  const reminders = useMyReminders(filter);
  useRemainingPages(tasks, lastIsOpen(isOpenTask));
  useRemainingPages(reminders, lastIsOpen(isOpenReminder));
  const dialogs = useItemDialogs();

  const work = useMemo(() => buildMyWork(tasks.items, reminders.items, { kind, due, zone, now }), [tasks.items, reminders.items, kind, due, zone, now]);

  const taskActions: TaskRowActions = {
    // Someone who only holds part of a task works on it in the task screen's drawer.
    onOpen: (task) => (task.assigneeOnly ? navigate(`/tasks?taskId=${encodeURIComponent(task.publicId)}`) : dialogs.editTask(task)),
    onToggle: (task) => tasks.complete.mutate(task.publicId),
    onStart: (task) => tasks.update.mutate({ id: task.publicId, body: { status: 'in_progress' } }),
    onEdit: dialogs.editTask,
    onDelete: dialogs.deleteTask,
  };
  const reminderActions: ReminderRowActions = {
    onOpen: dialogs.editReminder,
    onToggle: (reminder) => reminders.complete.mutate(reminder.publicId),
    onEdit: dialogs.editReminder,
    onDelete: dialogs.deleteReminder,
  };

  const cards: KpiCard[] = (['total', 'overdue', 'today', 'upcoming'] as const).map((key) => ({ key, label: t(`myWork.kpis.${key}`), value: work.kpis[key], ...KPI_LOOK[key] }));
  const loading = tasks.isLoading || reminders.isLoading;
  const error = tasks.error ?? reminders.error;
  const refresh = () => {
    void tasks.refresh();
    void reminders.refresh();
  };

  const section = (caption: string, rows: ReactNode[]) => (
    <Box component="section" aria-label={caption}>
      {kind === 'all' && (
        <Typography variant="subtitle2" component="h2" sx={{ mb: 0.5 }}>
          {caption}
        </Typography>
      )}
      {rows.length === 0 ? (
        <Typography variant="body2" color="text.secondary">
          {t('myWork.emptyDescription')}
        </Typography>
      ) : (
        rows.map((row, index) => (
          <Fragment key={index}>
            {index > 0 && <Divider />}
            {row}
          </Fragment>
        ))
      )}
    </Box>
  );

  let content;
  if (loading || (error && work.visibleCount === 0)) {
    content = <ListStatus error={error} loading={loading} onRetry={refresh} />;
  } else if (work.visibleCount === 0 && !work.showTasks && !work.showReminders) {
    content = (
      <EmptyState
        icon={<AppIcon name="nav.myWork" sx={{ fontSize: 48 }} />}
        title={t('myWork.empty')}
        description={t('myWork.emptyDescription')}
        action={
          <Stack direction="row" spacing={1}>
            <Button variant="outlined" onClick={() => navigate('/tasks')}>{t('myWork.openTasks')}</Button>
            <Button variant="outlined" onClick={() => navigate('/reminders')}>{t('myWork.openReminders')}</Button>
          </Stack>
        }
      />
    );
  } else {
    content = (
      <Stack spacing={3}>
        {work.showTasks &&
          section(
            t('myWork.tasksSection', { count: work.tasks.length }),
            work.tasks.map((task) => <TaskRow key={task.publicId} task={task} zone={zone} now={now} actions={taskActions} showAssignee={false} />),
          )}
        {work.showReminders &&
          section(
            t('myWork.remindersSection', { count: work.reminders.length }),
            work.reminders.map((reminder) => (
              <Box key={reminder.publicId} sx={narrow ? { '& .MuiTypography-body2': { fontSize: 13 } } : undefined}>
                <ReminderRow reminder={reminder} zone={zone} now={now} actions={reminderActions} showAssignee={false} />
              </Box>
            )),
          )}
      </Stack>
    );
  }

  return (
    <Stack spacing={2}>
      <Stack direction="row" spacing={1} sx={{ alignItems: 'center', flexWrap: 'wrap', rowGap: 1 }}>
        <Box sx={{ flex: 1, minWidth: 200 }}>
          <Typography variant="h5" component="h1">
            {t('myWork.title')}
          </Typography>
          {!narrow && (
            <Typography variant="body2" color="text.secondary" data-testid="my-work-count">
              {`${work.visibleCount} · ${t('myWork.subtitle')}`}
            </Typography>
          )}
        </Box>
        <ToggleButtonGroup size="small" exclusive value={kind} onChange={(_event, value: KindFilter | null) => value && setKind(value)} aria-label={t('myWork.kindFilter')}>
          {KIND_FILTERS.map((value) => (
            <ToggleButton key={value} value={value}>
              {t(`myWork.${value}`)}
            </ToggleButton>
          ))}
        </ToggleButtonGroup>
        <TextField
          size="small"
          placeholder={t('tasks.searchPlaceholder')}
          value={search}
          onChange={(event) => setSearch(event.target.value)}
          slotProps={{
            htmlInput: { 'aria-label': t('tasks.searchPlaceholder') },
            input: {
              startAdornment: (
                <InputAdornment position="start">
                  <AppIcon name="action.search" fontSize="small" />
                </InputAdornment>
              ),
            },
          }}
        />
        <RefreshButton onClick={refresh} disabled={tasks.isFetching || reminders.isFetching} />
      </Stack>
      <KpiStrip
        cards={cards}
        totalKey="total"
        selectedKey={due === 'all' ? 'total' : due}
        onSelect={(key) => setDue(key === 'total' ? 'all' : (DUE_FILTERS.find((value) => value === key) ?? 'all'))}
        label={t('myWork.title')}
      />
      {content}
      {dialogs.dialogs}
    </Stack>
  );
}
