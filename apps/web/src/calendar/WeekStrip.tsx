import Box from '@mui/material/Box';
import ButtonBase from '@mui/material/ButtonBase';
import Stack from '@mui/material/Stack';
import Typography from '@mui/material/Typography';
import { formatDay, type LocalDate } from '../work/calendarDays';

export interface WeekStripProps {
  days: LocalDate[];
  selected: LocalDate;
  today: LocalDate;
  language: string;
  hasEvents(day: LocalDate): boolean;
  dayLabel(day: LocalDate): string;
  onSelect(day: LocalDate): void;
}

/** A week as seven day buttons: a dot marks days with work, a bar marks today when another day is chosen. */
export function WeekStrip({ days, selected, today, language, hasEvents, dayLabel, onSelect }: WeekStripProps) {
  return (
    <Stack direction="row" role="group" sx={{ justifyContent: 'space-between' }}>
      {days.map((day) => {
        const chosen = day === selected;
        return (
          <ButtonBase
            key={day}
            aria-label={dayLabel(day)}
            aria-pressed={chosen}
            aria-current={day === today ? 'date' : undefined}
            onClick={() => onSelect(day)}
            sx={{
              width: 48,
              py: 0.75,
              borderRadius: 2,
              flexDirection: 'column',
              bgcolor: chosen ? 'primary.main' : 'transparent',
              color: chosen ? 'primary.contrastText' : 'text.primary',
              '&.Mui-focusVisible': { outline: 2, outlineColor: 'primary.main' },
            }}
          >
            <Typography variant="caption">{formatDay(day, 'dd', language)}</Typography>
            <Typography variant="body2" sx={{ fontWeight: 600 }}>
              {Number(day.slice(8))}
            </Typography>
            <Box sx={{ height: 6, display: 'flex', alignItems: 'center', gap: 0.5 }}>
              {hasEvents(day) && <Box data-testid="day-dot" sx={{ width: 5, height: 5, borderRadius: '50%', bgcolor: chosen ? 'primary.contrastText' : 'primary.main' }} />}
            </Box>
            {day === today && !chosen && <Box sx={{ width: 16, height: 2, borderRadius: 1, bgcolor: 'primary.main' }} />}
          </ButtonBase>
        );
      })}
    </Stack>
  );
}
