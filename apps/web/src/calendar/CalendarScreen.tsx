import ChevronLeft from '@mui/icons-material/ChevronLeft';
import ChevronRight from '@mui/icons-material/ChevronRight';
import Alert from '@mui/material/Alert';
import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import ButtonBase from '@mui/material/ButtonBase';
import Chip from '@mui/material/Chip';
import Fab from '@mui/material/Fab';
import IconButton from '@mui/material/IconButton';
import LinearProgress from '@mui/material/LinearProgress';
import Menu from '@mui/material/Menu';
import MenuItem from '@mui/material/MenuItem';
import Stack from '@mui/material/Stack';
import ToggleButton from '@mui/material/ToggleButton';
import ToggleButtonGroup from '@mui/material/ToggleButtonGroup';
import Tooltip from '@mui/material/Tooltip';
import Typography from '@mui/material/Typography';
import useMediaQuery from '@mui/material/useMediaQuery';
import { alpha, useTheme } from '@mui/material/styles';
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useDisplaySettings } from '../core/i18n/display-settings';
import { useDisplayTimeZone, useFormatSettings } from '../core/i18n/hooks';
import { AppIcon } from '../core/ui/icons';
import { RefreshButton } from '../core/ui/RefreshButton';
import { useItemDialogs } from '../work/editor/useItemDialogs';
import type { ItemKind } from '../work/editor/itemDraft';
import { useMinuteTick } from '../work/schedule';
import { addDays, addMonths, atLocalTime, formatDay, localDate, localTime, monthGrid, MORNING, moveByDays, moveToDay, weekOf, type LocalDate } from '../work/calendarDays';
import { buildEvents, eventsByDay, type CalendarEvent, type SourceFilter } from './calendarEvents';
import { dayDropHandlers } from './dayDrop';
import { EventChip } from './EventChip';
import { MonthGrid } from './MonthGrid';
import { MoveToMenu } from './MoveToMenu';
import { useCalendarRange } from './useCalendarRange';
import { WeekStrip } from './WeekStrip';

type Mode = 'month' | 'week' | 'day';

const DRAG_TYPE = 'text/calendar-event-id';
const MONTH_CELL_CHIPS = 3;
const SOURCES: { value: SourceFilter; key: string; icon?: 'notification.bell' | 'nav.tasks' }[] = [
  { value: 'all', key: 'calendar.all' },
  { value: 'reminder', key: 'calendar.reminders', icon: 'notification.bell' },
  { value: 'task', key: 'calendar.tasks', icon: 'nav.tasks' },
];

/** The user's reminders and tasks by month, week or day; work is moved to another day by dragging it or from its menu. */
export function CalendarScreen() {
  const { t } = useTranslation();
  const theme = useTheme();
  const narrow = useMediaQuery(theme.breakpoints.down('sm'));
  const zone = useDisplayTimeZone();
  const { language } = useFormatSettings();
  const weekStart = useDisplaySettings((state) => state.weekStart);
  const now = useMinuteTick();
  const today = localDate(now, zone);
  const [mode, setMode] = useState<Mode>('month');
  const [anchor, setAnchor] = useState<LocalDate>(today);
  const [selected, setSelected] = useState<LocalDate>(today);
  const [source, setSource] = useState<SourceFilter>('all');
  const [creating, setCreating] = useState<HTMLElement | null>(null);
  const [moving, setMoving] = useState<{ event: CalendarEvent; anchor: HTMLElement } | null>(null);
  const dialogs = useItemDialogs();

  const shownMode: Mode = narrow ? 'week' : mode;
  const days = useMemo(() => {
    if (narrow) return weekOf(selected, weekStart);
    if (mode === 'month') return monthGrid(anchor, weekStart);
    return mode === 'week' ? weekOf(anchor, weekStart) : [anchor];
  }, [narrow, mode, anchor, selected, weekStart]);
  const { tasks, reminders } = useCalendarRange(days[0]!, days[days.length - 1]!, zone);
  const events = useMemo(() => buildEvents(tasks.items, reminders.items, zone, source), [tasks.items, reminders.items, zone, source]);
  const byDay = useMemo(() => eventsByDay(events), [events]);
  const eventsOn = (day: LocalDate) => byDay.get(day) ?? [];

  const step = (direction: 1 | -1) => {
    if (narrow) {
      const next = addDays(selected, 7 * direction);
      setSelected(next);
      setAnchor(next);
      return;
    }
    const next = mode === 'month' ? addMonths(anchor, direction) : addDays(anchor, (mode === 'week' ? 7 : 1) * direction);
    setAnchor(next);
    setSelected(next);
  };
  const goToday = () => {
    setAnchor(today);
    setSelected(today);
  };
  const reschedule = (event: CalendarEvent, dueAtUtc: string) => {
    // Dropping where it already is would only rewrite the item and its notices.
    if (localDate(dueAtUtc, zone) === event.day) return;
    const mutations = event.source === 'task' ? dialogs.tasks : dialogs.reminders;
    mutations.reorder.mutate({ id: event.id, body: { position: event.position, dueAtUtc } });
  };
  const dropOn = (day: LocalDate, id: string) => {
    const event = events.find((candidate) => candidate.id === id);
    if (event) reschedule(event, moveToDay(event.startUtc, day, zone));
  };
  const open = (event: CalendarEvent) => (event.source === 'task' ? dialogs.editTask(event.item) : dialogs.editReminder(event.item));
  const create = (kind: ItemKind) => dialogs.create(kind, { zone, dueAtUtc: atLocalTime(selected, MORNING, zone) });
  const refresh = () => {
    void tasks.refresh();
    void reminders.refresh();
  };
  const dayLabel = (day: LocalDate) => formatDay(day, 'dddd, D MMMM YYYY', language);

  const chip = (event: CalendarEvent, { detailed, draggable }: { detailed: boolean; draggable: boolean }) => (
    <EventChip
      key={event.id}
      id={event.id}
      title={event.title}
      color={event.source === 'task' ? 'primary' : 'info'}
      icon={detailed ? (event.source === 'task' ? 'nav.tasks' : 'notification.bell') : undefined}
      time={detailed ? localTime(event.startUtc, zone) : undefined}
      done={event.done}
      dragType={draggable ? DRAG_TYPE : undefined}
      // On a phone a tap moves the item; elsewhere it opens it and the context menu moves it.
      onClick={(click) => (narrow ? setMoving({ event, anchor: click.currentTarget }) : open(event))}
      onMoveMenu={(element) => setMoving({ event, anchor: element })}
    />
  );
  const chipList = (day: LocalDate, options: { detailed: boolean; draggable: boolean }, empty: string) => {
    const list = eventsOn(day);
    if (list.length === 0) return <Typography variant="caption" color="text.secondary">{empty}</Typography>;
    return <Stack spacing={0.5}>{list.map((event) => chip(event, options))}</Stack>;
  };

  const newMenu = (
    <Menu anchorEl={creating} open={Boolean(creating)} onClose={() => setCreating(null)}>
      {(['reminder', 'task'] as const).map((kind) => (
        <MenuItem
          key={kind}
          onClick={() => {
            setCreating(null);
            create(kind);
          }}
        >
          {t(kind === 'task' ? 'calendar.newTask' : 'calendar.newReminder')}
        </MenuItem>
      ))}
    </Menu>
  );

  const period =
    shownMode === 'month'
      ? formatDay(anchor, 'MMMM YYYY', language)
      : shownMode === 'week'
        ? `${formatDay(days[0]!, 'D MMM', language)} – ${formatDay(days[6]!, 'D MMM', language)}`
        : formatDay(anchor, 'dddd, D MMMM', language);

  const failed = tasks.error || reminders.error;
  const loading = tasks.isLoading || reminders.isLoading || tasks.isLoadingMore || reminders.isLoadingMore;

  const sidePanel = (
    <Box component="aside" aria-label={formatDay(selected, 'ddd D MMM', language)} sx={{ width: 280, flexShrink: 0, border: 1, borderColor: 'divider', borderRadius: 1, p: 1.5 }}>
      <Stack direction="row" sx={{ alignItems: 'center', mb: 1 }}>
        <Typography variant="subtitle2" component="h2" sx={{ flex: 1 }}>
          {formatDay(selected, 'ddd D MMM', language)}
        </Typography>
        <Tooltip title={t('calendar.new')}>
          <IconButton size="small" aria-label={t('calendar.new')} aria-haspopup="menu" onClick={(event) => setCreating(event.currentTarget)}>
            <AppIcon name="action.add" fontSize="small" />
          </IconButton>
        </Tooltip>
      </Stack>
      {chipList(selected, { detailed: true, draggable: false }, t('calendar.noEvents'))}
    </Box>
  );

  const tinted = (amount: number) => alpha(theme.palette.primary.main, amount);
  let body;
  if (narrow) {
    const list = eventsOn(selected);
    body = (
      <Stack spacing={1.5}>
        <WeekStrip days={days} selected={selected} today={today} language={language} hasEvents={(day) => eventsOn(day).length > 0} dayLabel={dayLabel} onSelect={setSelected} />
        {list.length === 0 ? (
          <Stack spacing={1} sx={{ alignItems: 'center', py: 4, color: 'text.secondary' }}>
            <AppIcon name="lane.today" sx={{ fontSize: 40 }} />
            <Typography variant="body2">{t('calendar.noEvents')}</Typography>
          </Stack>
        ) : (
          <Stack spacing={0.75}>{list.map((event) => chip(event, { detailed: true, draggable: false }))}</Stack>
        )}
        <Fab color="primary" aria-label={t('calendar.new')} aria-haspopup="menu" onClick={(event) => setCreating(event.currentTarget)} sx={{ position: 'fixed', right: 16, bottom: 16 }}>
          <AppIcon name="action.add" />
        </Fab>
      </Stack>
    );
  } else if (mode === 'month') {
    body = (
      <Stack direction="row" spacing={2} sx={{ alignItems: 'flex-start' }}>
        <Box sx={{ flex: 1, minWidth: 0 }}>
          <MonthGrid
            days={days}
            month={anchor}
            today={today}
            language={language}
            minCellHeight={96}
            dayLabel={dayLabel}
            onDayClick={setSelected}
            cellSx={(day) => (day === selected ? { bgcolor: tinted(0.1) } : day === today ? { bgcolor: tinted(0.05) } : undefined)}
            dragType={DRAG_TYPE}
            onDropItem={dropOn}
            renderDay={(day) => {
              const list = eventsOn(day);
              const rest = list.length - MONTH_CELL_CHIPS;
              return (
                <>
                  {list.slice(0, MONTH_CELL_CHIPS).map((event) => chip(event, { detailed: false, draggable: true }))}
                  {rest > 0 && (
                    <Typography variant="caption" color="text.secondary" sx={{ px: 0.5 }}>
                      {`+${rest}`}
                    </Typography>
                  )}
                </>
              );
            }}
          />
        </Box>
        {sidePanel}
      </Stack>
    );
  } else if (mode === 'week') {
    body = (
      <Stack direction="row" spacing={2} sx={{ alignItems: 'flex-start' }}>
        <Box sx={{ flex: 1, minWidth: 0, display: 'grid', gridTemplateColumns: 'repeat(7, minmax(0, 1fr))', gap: 1 }}>
          {days.map((day) => (
            <Box
              key={day}
              data-day={day}
              {...dayDropHandlers(DRAG_TYPE, (id) => dropOn(day, id))}
              sx={{ minHeight: 240, p: 0.75, borderRadius: 1, border: 1, borderColor: day === selected ? 'primary.main' : 'divider', bgcolor: day === selected ? tinted(0.1) : undefined, minWidth: 0 }}
            >
              <ButtonBase aria-label={dayLabel(day)} aria-pressed={day === selected} onClick={() => setSelected(day)} sx={{ width: '100%', flexDirection: 'column', mb: 1, borderRadius: 1, '&.Mui-focusVisible': { outline: 2, outlineColor: 'primary.main' } }}>
                <Typography variant="caption" color="text.secondary">
                  {formatDay(day, 'ddd', language)}
                </Typography>
                <Typography variant="subtitle2" sx={day === today ? { color: 'primary.main', fontWeight: 700 } : undefined}>
                  {formatDay(day, 'D', language)}
                </Typography>
              </ButtonBase>
              {chipList(day, { detailed: true, draggable: true }, '—')}
            </Box>
          ))}
        </Box>
        {sidePanel}
      </Stack>
    );
  } else {
    body = (
      <Box component="section" aria-label={formatDay(anchor, 'dddd, MMMM D', language)} sx={{ border: 1, borderColor: 'divider', borderRadius: 1, p: 1.5 }}>
        <Typography variant="subtitle1" component="h2" sx={{ mb: 1 }}>
          {formatDay(anchor, 'dddd, MMMM D', language)}
        </Typography>
        {chipList(anchor, { detailed: true, draggable: false }, '—')}
      </Box>
    );
  }

  return (
    <Stack spacing={2}>
      <Box>
        <Typography variant="h5" component="h1">
          {t('calendar.title')}
        </Typography>
        <Typography variant="body2" color="text.secondary" data-testid="calendar-period">
          {period}
        </Typography>
      </Box>
      <Stack direction="row" spacing={1} sx={{ alignItems: 'center', flexWrap: 'wrap', rowGap: 1 }}>
        <IconButton aria-label={t('calendar.prev')} onClick={() => step(-1)}>
          <ChevronLeft />
        </IconButton>
        <Typography variant="subtitle1" sx={{ minWidth: 140, textAlign: 'center' }}>
          {period}
        </Typography>
        <IconButton aria-label={t('calendar.next')} onClick={() => step(1)}>
          <ChevronRight />
        </IconButton>
        <Button variant="outlined" size="small" onClick={goToday}>
          {t('calendar.today')}
        </Button>
        {!narrow && (
          <ToggleButtonGroup
            size="small"
            exclusive
            value={mode}
            onChange={(_event, value: Mode | null) => {
              if (!value) return;
              setMode(value);
              setSelected(anchor);
            }}
          >
            {(['month', 'week', 'day'] as const).map((value) => (
              <ToggleButton key={value} value={value}>
                {t(`calendar.${value}`)}
              </ToggleButton>
            ))}
          </ToggleButtonGroup>
        )}
        <Stack direction="row" spacing={0.5} role="radiogroup" aria-label={t('common.filter')}>
          {SOURCES.map((option) => (
            <Chip
              key={option.value}
              role="radio"
              aria-checked={source === option.value}
              label={t(option.key)}
              icon={option.icon ? <AppIcon name={option.icon} fontSize="small" /> : undefined}
              color={source === option.value ? 'primary' : 'default'}
              variant={source === option.value ? 'filled' : 'outlined'}
              onClick={() => setSource(option.value)}
            />
          ))}
        </Stack>
        <Box sx={{ flex: 1 }} />
        <RefreshButton onClick={refresh} disabled={tasks.isFetching || reminders.isFetching} />
        {!narrow && (
          <Button variant="contained" startIcon={<AppIcon name="action.add" />} aria-haspopup="menu" onClick={(event) => setCreating(event.currentTarget)}>
            {t('calendar.new')}
          </Button>
        )}
      </Stack>
      {loading && <LinearProgress aria-label={t('common.loading')} />}
      {failed && (
        <Alert severity="warning" action={<Button onClick={refresh}>{t('common.retry')}</Button>}>
          {t('common.error')}
        </Alert>
      )}
      {body}
      {newMenu}
      <MoveToMenu
        anchor={moving?.anchor ?? null}
        onClose={() => setMoving(null)}
        onOpen={moving ? () => open(moving.event) : undefined}
        onMove={(days) => moving && reschedule(moving.event, moveByDays(moving.event.startUtc, days, zone, Date.now()))}
      />
      {dialogs.dialogs}
    </Stack>
  );
}
