import { BarChart } from '@mui/x-charts/BarChart';
import { useTheme } from '@mui/material/styles';
import { useTranslation } from 'react-i18next';
import { EmptyState } from '../core/ui';
import type { ActivityDay } from './dashboardStats';
import { plainDate } from './plainDate';
import { useElementWidth } from './useElementWidth';
import { WidgetCard } from './WidgetCard';

const HEIGHT = 220;
const MAX_BAR = 20;
/** Room the value axis and the margins take from the card's width. */
const AXIS_ROOM = 56;

/** "MMM D" of a calendar date read as a plain date: no zone conversion can move it to another day. */
export const dayLabel = (day: string) => plainDate(day).format('MMM D');

/** Completed below overdue, one stacked bar per day. */
export function ActivityCard({ activity }: { activity: readonly ActivityDay[] }) {
  const { t } = useTranslation();
  const theme = useTheme();
  const [ref, width] = useElementWidth();
  const band = activity.length > 0 ? Math.max(1, width - AXIS_ROOM) / activity.length : 1;
  // Bars never wider than MAX_BAR, whatever the card's width.
  const gap = Math.min(0.9, Math.max(0.2, 1 - MAX_BAR / band));
  const shown = (value: number | null) => (value ? String(value) : null);
  return (
    <WidgetCard title={t('dashboard.activity.title')} subtitle={t('dashboard.activity.subtitle')}>
      <div ref={ref}>
        {activity.length === 0 ? (
          <EmptyState dense title={t('dashboard.empty')} />
        ) : (
          <BarChart
            height={HEIGHT}
            grid={{ horizontal: true }}
            borderRadius={4}
            xAxis={[{ scaleType: 'band', data: activity.map((d) => d.day), valueFormatter: dayLabel, categoryGapRatio: gap }]}
            yAxis={[{ tickMinStep: 1, valueFormatter: (value: number) => (Number.isInteger(value) ? String(value) : '') }]}
            series={[
              { id: 'completed', stack: 'day', label: t('dashboard.activity.completed'), data: activity.map((d) => d.completed), color: theme.palette.success.main, valueFormatter: shown },
              { id: 'overdue', stack: 'day', label: t('dashboard.activity.overdue'), data: activity.map((d) => d.overdue), color: theme.palette.error.main, valueFormatter: shown },
            ]}
            sx={{ '& .MuiChartsGrid-line': { strokeDasharray: '4 4' } }}
          />
        )}
      </div>
    </WidgetCard>
  );
}
