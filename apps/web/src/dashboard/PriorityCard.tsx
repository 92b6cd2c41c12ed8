import Box from '@mui/material/Box';
import Stack from '@mui/material/Stack';
import Typography from '@mui/material/Typography';
import { useTheme, type Theme } from '@mui/material/styles';
import { PieChart } from '@mui/x-charts/PieChart';
import { useTranslation } from 'react-i18next';
import { EmptyState } from '../core/ui';
import type { DashboardStats } from './dashboardStats';
import { WidgetCard } from './WidgetCard';

const RING = 160;
const TONES = ['primary', 'secondary', 'info', 'success', 'warning', 'error'] as const;
/** Colours by position in the answer, cycling. */
export const ringColor = (theme: Theme, index: number) => theme.palette[TONES[index % TONES.length]!].main;

/** Open items by priority, as a ring with their sum in the centre. */
export function PriorityCard({ priority }: { priority: DashboardStats['priority'] }) {
  const { t } = useTranslation();
  const theme = useTheme();
  const total = priority.reduce((sum, entry) => sum + entry.value, 0);
  const entries = priority.map((entry, index) => ({
    id: entry.key,
    value: entry.value,
    label: t(`reminders.priorities.${entry.key}`),
    color: ringColor(theme, index),
  }));
  return (
    <WidgetCard title={t('dashboard.priority.title')} subtitle={t('dashboard.priority.subtitle')}>
      {total === 0 ? (
        <EmptyState dense title={t('dashboard.empty')} />
      ) : (
        <Stack direction="row" spacing={2} sx={{ alignItems: 'center' }}>
          <Box sx={{ position: 'relative', width: RING, height: RING, flexShrink: 0 }}>
            <PieChart
              width={RING}
              height={RING}
              hideLegend
              margin={0}
              series={[{ data: entries, innerRadius: '64%', outerRadius: '90%', paddingAngle: 2.5, cornerRadius: 4 }]}
            />
            <Box sx={{ position: 'absolute', inset: 0, display: 'grid', placeContent: 'center', textAlign: 'center', pointerEvents: 'none' }}>
              <Typography variant="caption" color="text.secondary">
                {t('dashboard.priority.total')}
              </Typography>
              <Typography component="span" sx={{ fontSize: '1.5rem', fontWeight: 700, lineHeight: 1.1 }}>
                {total}
              </Typography>
            </Box>
          </Box>
          <Box component="ul" sx={{ listStyle: 'none', m: 0, p: 0, display: 'grid', gap: 0.75, minWidth: 0 }}>
            {entries.map((entry) => (
              <Box component="li" key={entry.id} sx={{ display: 'flex', alignItems: 'center', gap: 1 }}>
                <Box aria-hidden sx={{ width: 10, height: 10, borderRadius: '50%', bgcolor: entry.color, flexShrink: 0 }} />
                <Typography variant="body2" noWrap sx={{ flex: 1 }}>
                  {entry.label}
                </Typography>
                <Typography variant="body2" sx={{ fontWeight: 600 }}>
                  {entry.value}
                </Typography>
              </Box>
            ))}
          </Box>
        </Stack>
      )}
    </WidgetCard>
  );
}
