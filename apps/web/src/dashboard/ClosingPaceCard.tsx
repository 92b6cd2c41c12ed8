import Box from '@mui/material/Box';
import Stack from '@mui/material/Stack';
import Typography from '@mui/material/Typography';
import { useTheme } from '@mui/material/styles';
import { LineChart } from '@mui/x-charts/LineChart';
import { ChartsReferenceLine } from '@mui/x-charts/ChartsReferenceLine';
import { useId } from 'react';
import { useTranslation } from 'react-i18next';
import { AppIcon } from '../core/ui';
import { closingPace, type ActivityDay } from './dashboardStats';
import { plainDate } from './plainDate';
import { WidgetCard } from './WidgetCard';

const HEIGHT = 120;

/** The last 7 days' completions against the 7 before, with the series as a soft area. */
export function ClosingPaceCard({ activity }: { activity: readonly ActivityDay[] }) {
  const { t } = useTranslation();
  const theme = useTheme();
  const fillId = useId().replace(/:/g, '');
  const pace = closingPace(activity);
  const days = activity.map((d) => d.day);
  const lastWeekDay = days[pace.lastWeekStart];
  const labelled = new Set([0, pace.lastWeekStart, days.length - 1]);
  const rising = pace.change !== null && pace.change >= 0;
  const success = theme.palette.success.main;
  return (
    <WidgetCard title={t('dashboard.momentum.title')} subtitle={t('dashboard.momentum.subtitle')}>
      <Stack direction="row" spacing={1} sx={{ alignItems: 'baseline', flexWrap: 'wrap' }}>
        <Typography component="span" sx={{ fontSize: '2rem', fontWeight: 700, lineHeight: 1 }} data-testid="pace-completed">
          {pace.completed}
        </Typography>
        <Typography component="span" color="text.secondary">
          {t('dashboard.momentum.completed')}
        </Typography>
        {pace.change === null ? (
          <Typography component="span" variant="body2" color="text.secondary">
            {t('dashboard.momentum.noPrevious')}
          </Typography>
        ) : (
          <Box component="span" sx={{ display: 'inline-flex', alignItems: 'center', gap: 0.25, color: rising ? 'success.main' : 'error.main' }}>
            <AppIcon name="scroll.up" fontSize="small" sx={{ transform: rising ? undefined : 'rotate(180deg)' }} />
            <Typography component="span" variant="body2" sx={{ fontWeight: 600 }}>
              {rising ? `+${pace.change}%` : `${pace.change}%`}
            </Typography>
          </Box>
        )}
      </Stack>
      {days.length > 0 && (
        <LineChart
          height={HEIGHT}
          hideLegend
          margin={{ left: 24, right: 24, top: 8, bottom: 0 }}
          xAxis={[
            {
              scaleType: 'point',
              data: days,
              valueFormatter: (day: string, context) =>
                context.location === 'tick' && !labelled.has(days.indexOf(day)) ? '' : plainDate(day).format('D MMM'),
            },
          ]}
          yAxis={[{ position: 'none', min: 0 }]}
          series={[{ data: activity.map((d) => d.completed), area: true, showMark: false, curve: 'monotoneX', color: success }]}
          sx={{ [`& .MuiAreaElement-root`]: { fill: `url(#${fillId})` } }}
        >
          <defs>
            <linearGradient id={fillId} x1="0" x2="0" y1="0" y2="1">
              <stop offset="0%" stopColor={success} stopOpacity={0.35} />
              <stop offset="100%" stopColor={success} stopOpacity={0.02} />
            </linearGradient>
          </defs>
          {lastWeekDay !== undefined && (
            <ChartsReferenceLine x={lastWeekDay} lineStyle={{ strokeDasharray: '4 4', stroke: theme.palette.text.disabled }} />
          )}
        </LineChart>
      )}
      <Stack direction="row" spacing={2} sx={{ flexWrap: 'wrap' }}>
        <Typography variant="body2" color="text.secondary">
          {t('dashboard.momentum.previous', { value: pace.previous })}
        </Typography>
        <Box component="span" sx={{ display: 'inline-flex', alignItems: 'center', gap: 0.5, color: pace.overdue > 0 ? 'error.main' : 'text.secondary' }}>
          <AppIcon name="lane.overdue" sx={{ fontSize: 16 }} />
          <Typography component="span" variant="body2">
            {t('dashboard.momentum.overdue', { value: pace.overdue })}
          </Typography>
        </Box>
      </Stack>
    </WidgetCard>
  );
}
