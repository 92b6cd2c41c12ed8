import ChevronLeft from '@mui/icons-material/ChevronLeft';
import ChevronRight from '@mui/icons-material/ChevronRight';
import Box from '@mui/material/Box';
import Fab from '@mui/material/Fab';
import IconButton from '@mui/material/IconButton';
import Stack from '@mui/material/Stack';
import Tooltip from '@mui/material/Tooltip';
import Typography from '@mui/material/Typography';
import useMediaQuery from '@mui/material/useMediaQuery';
import { alpha, useTheme } from '@mui/material/styles';
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useDisplaySettings } from '../core/i18n/display-settings';
import { useFormatSettings } from '../core/i18n/hooks';
import { AppIcon } from '../core/ui/icons';
import type { ViewItem } from '../views/viewItem';
import { addDays, addMonths, atLocalTime, formatDay, localDate, localTime, monthGrid, MORNING, moveByDays, moveToDay, weekOf, type LocalDate } from '../work/calendarDays';
import { eventsByDay } from './calendarEvents';
import { EventChip, type ChipColor } from './EventChip';
import { MonthGrid } from './MonthGrid';
import { MoveToMenu } from './MoveToMenu';
import { WeekStrip } from './WeekStrip';

const DRAG_TYPE = 'text/view-item-id';
const PRIORITY_CHIP: Record<string, ChipColor> = { low: 'secondary', medium: 'info', high: 'warning', urgent: 'error' };

export interface CalendarViewProps<Raw> {
  /** The screen's items, in its order, as filtered and paged there. */
  items: ViewItem<Raw>[];
  zone: string;
  now: number;
  onOpen(item: ViewItem<Raw>): void;
  onReschedule(itemId: string, dueAtUtc: string): void;
  /** A new item, due at the instant given (none from the phone's "+"). */
  onCreate(dueAtUtc?: string): void;
}

/** A screen's items on a month grid (a week strip on phones), moved to another day by dragging or from their menu. */
export function CalendarView<Raw>({ items, zone, now, onOpen, onReschedule, onCreate }: CalendarViewProps<Raw>) {
  const { t } = useTranslation();
  const theme = useTheme();
  const narrow = useMediaQuery(theme.breakpoints.down('sm'));
  const { language } = useFormatSettings();
  const weekStart = useDisplaySettings((state) => state.weekStart);
  const today = localDate(now, zone);
  const [month, setMonth] = useState<LocalDate>(today);
  const [selected, setSelected] = useState<LocalDate>(today);
  const [moving, setMoving] = useState<{ item: ViewItem<Raw>; anchor: HTMLElement } | null>(null);

  const byDay = useMemo(() => eventsByDay(items.filter((item) => item.dueAt).map((item) => ({ item, day: localDate(item.dueAt!, zone) }))), [items, zone]);
  const on = (day: LocalDate) => byDay.get(day) ?? [];
  const move = (item: ViewItem<Raw> | undefined, itemId: string, dueAtUtc: string) => {
    if (item?.dueAt && localDate(item.dueAt, zone) === localDate(dueAtUtc, zone)) return;
    onReschedule(itemId, dueAtUtc);
  };
  const dropOn = (day: LocalDate, id: string) => {
    const item = items.find((candidate) => candidate.id === id);
    move(item, id, moveToDay(item?.dueAt ?? null, day, zone));
  };
  const dayLabel = (day: LocalDate) => formatDay(day, 'dddd, D MMMM YYYY', language);
  const chip = (item: ViewItem<Raw>, withTime: boolean) => (
    <EventChip
      key={item.id}
      id={item.id}
      title={item.title}
      color={PRIORITY_CHIP[item.priority] ?? 'primary'}
      time={withTime && item.dueAt ? localTime(item.dueAt, zone) : undefined}
      done={item.done}
      dragType={narrow ? undefined : DRAG_TYPE}
      onClick={(event) => (narrow ? setMoving({ item, anchor: event.currentTarget }) : onOpen(item))}
      onMoveMenu={(anchor) => setMoving({ item, anchor })}
    />
  );

  let body;
  if (narrow) {
    const week = weekOf(selected, weekStart);
    const list = on(selected);
    body = (
      <Stack spacing={1.5}>
        <Stack direction="row" spacing={1} sx={{ alignItems: 'center' }}>
          <IconButton aria-label={t('calendar.prev')} onClick={() => setSelected(addDays(selected, -7))}>
            <ChevronLeft />
          </IconButton>
          <Typography variant="subtitle1" sx={{ flex: 1, textAlign: 'center' }}>
            {formatDay(selected, 'MMMM YYYY', language)}
          </Typography>
          <IconButton aria-label={t('calendar.next')} onClick={() => setSelected(addDays(selected, 7))}>
            <ChevronRight />
          </IconButton>
          <Tooltip title={t('lanes.today')}>
            <span>
              <IconButton aria-label={t('lanes.today')} disabled={selected === today} onClick={() => setSelected(today)}>
                <AppIcon name="lane.today" />
              </IconButton>
            </span>
          </Tooltip>
        </Stack>
        <WeekStrip days={week} selected={selected} today={today} language={language} hasEvents={(day) => on(day).length > 0} dayLabel={dayLabel} onSelect={setSelected} />
        {list.length === 0 ? (
          <Typography variant="body2" color="text.secondary" sx={{ textAlign: 'center', py: 3 }}>
            {t('calendar.noEvents')}
          </Typography>
        ) : (
          list.map(({ item }) => (
            <Stack key={item.id} direction="row" spacing={1} sx={{ alignItems: 'center' }}>
              <Typography variant="caption" sx={{ width: 40, flexShrink: 0 }}>
                {localTime(item.dueAt!, zone)}
              </Typography>
              {chip(item, false)}
            </Stack>
          ))
        )}
        <Fab color="primary" aria-label={t('calendar.new')} onClick={() => onCreate()} sx={{ position: 'fixed', right: 16, bottom: 16 }}>
          <AppIcon name="action.add" />
        </Fab>
      </Stack>
    );
  } else {
    body = (
      <Stack spacing={1}>
        <Stack direction="row" spacing={1} sx={{ alignItems: 'center' }}>
          <IconButton aria-label={t('calendar.prev')} onClick={() => setMonth(addMonths(month, -1))}>
            <ChevronLeft />
          </IconButton>
          <Typography variant="subtitle1" sx={{ minWidth: 160, textAlign: 'center' }} data-testid="calendar-view-month">
            {formatDay(month, 'MMMM YYYY', language)}
          </Typography>
          <IconButton aria-label={t('calendar.next')} onClick={() => setMonth(addMonths(month, 1))}>
            <ChevronRight />
          </IconButton>
          <Tooltip title={t('lanes.today')}>
            <IconButton aria-label={t('lanes.today')} onClick={() => setMonth(today)}>
              <AppIcon name="lane.today" />
            </IconButton>
          </Tooltip>
        </Stack>
        <MonthGrid
          days={monthGrid(month, weekStart)}
          month={month}
          today={today}
          language={language}
          minCellHeight={104}
          dayLabel={dayLabel}
          onDayClick={(day) => onCreate(atLocalTime(day, MORNING, zone))}
          cellSx={(day) => (day === today ? { bgcolor: alpha(theme.palette.primary.main, 0.06) } : undefined)}
          dragType={DRAG_TYPE}
          onDropItem={dropOn}
          renderDay={(day) => on(day).map(({ item }) => chip(item, false))}
        />
      </Stack>
    );
  }

  return (
    <Box>
      {body}
      <MoveToMenu
        anchor={moving?.anchor ?? null}
        onClose={() => setMoving(null)}
        onOpen={moving ? () => onOpen(moving.item) : undefined}
        onMove={(days) => moving && move(moving.item, moving.item.id, moveByDays(moving.item.dueAt, days, zone, Date.now()))}
      />
    </Box>
  );
}
