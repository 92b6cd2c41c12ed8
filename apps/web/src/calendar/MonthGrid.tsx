import Box from '@mui/material/Box';
import ButtonBase from '@mui/material/ButtonBase';
import Typography from '@mui/material/Typography';
import type { SxProps, Theme } from '@mui/material/styles';
import type { ReactNode } from 'react';
import { formatDay, sameMonth, type LocalDate } from '../work/calendarDays';
import { dayDropHandlers } from './dayDrop';

export interface MonthGridProps {
  /** The 42 days shown, from the first day of a week. */
  days: LocalDate[];
  month: LocalDate;
  today: LocalDate;
  language: string;
  minCellHeight: number;
  renderDay(day: LocalDate): ReactNode;
  /** A click on the day's number, or on the empty part of its cell. */
  onDayClick(day: LocalDate): void;
  dayLabel(day: LocalDate): string;
  cellSx?(day: LocalDate): SxProps<Theme> | undefined;
  dragType?: string;
  onDropItem?(day: LocalDate, id: string): void;
}

/** Six weeks of days under the weekday names; days of other months are faded, today's number stands out. */
export function MonthGrid({ days, month, today, language, minCellHeight, renderDay, onDayClick, dayLabel, cellSx, dragType, onDropItem }: MonthGridProps) {
  return (
    <Box role="grid" aria-label={formatDay(month, 'MMMM YYYY', language)} sx={{ display: 'grid', gridTemplateColumns: 'repeat(7, minmax(0, 1fr))', border: 1, borderColor: 'divider', borderRadius: 1, overflow: 'hidden' }}>
      {days.slice(0, 7).map((day) => (
        <Typography key={`head-${day}`} role="columnheader" variant="caption" color="text.secondary" sx={{ textAlign: 'center', py: 0.5, borderBottom: 1, borderColor: 'divider', fontWeight: 600 }}>
          {formatDay(day, 'ddd', language)}
        </Typography>
      ))}
      {days.map((day, index) => (
        <Box
          key={day}
          role="gridcell"
          data-day={day}
          onClick={() => onDayClick(day)}
          {...dayDropHandlers(dragType, onDropItem && ((id) => onDropItem(day, id)))}
          sx={[
            {
              minHeight: minCellHeight,
              p: 0.5,
              minWidth: 0,
              cursor: 'pointer',
              borderRight: index % 7 === 6 ? 0 : 1,
              borderBottom: index >= 35 ? 0 : 1,
              borderColor: 'divider',
              display: 'flex',
              flexDirection: 'column',
              gap: 0.25,
              opacity: sameMonth(day, month) ? 1 : 0.5,
            },
            ...(cellSx ? [cellSx(day)] : []),
          ] as SxProps<Theme>}
        >
          <ButtonBase
            aria-label={dayLabel(day)}
            aria-current={day === today ? 'date' : undefined}
            onClick={(event) => {
              event.stopPropagation();
              onDayClick(day);
            }}
            sx={{ alignSelf: 'flex-start', px: 0.5, borderRadius: 1, '&.Mui-focusVisible': { outline: 2, outlineColor: 'primary.main' } }}
          >
            <Typography variant="caption" sx={day === today ? { fontWeight: 700, color: 'primary.main' } : undefined}>
              {Number(day.slice(8))}
            </Typography>
          </ButtonBase>
          {renderDay(day)}
        </Box>
      ))}
    </Box>
  );
}
