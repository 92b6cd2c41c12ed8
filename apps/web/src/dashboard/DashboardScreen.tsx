import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import IconButton from '@mui/material/IconButton';
import Stack from '@mui/material/Stack';
import Tooltip from '@mui/material/Tooltip';
import Typography from '@mui/material/Typography';
import useMediaQuery from '@mui/material/useMediaQuery';
import { useTheme } from '@mui/material/styles';
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { useDisplayTimeZone } from '../core/i18n/hooks';
import { AppIcon, KpiStrip, type KpiCard } from '../core/ui';
import { useProfile } from '../org/profileStore';
import { useMinuteTick } from '../work/schedule/minuteTick';
import { ActivityCard } from './ActivityCard';
import { ClosingPaceCard } from './ClosingPaceCard';
import { effectiveScope, offeredScopes, punctualityText, type DashboardScope, type DashboardStats } from './dashboardStats';
import { LoadCard } from './LoadCard';
import { PriorityCard } from './PriorityCard';
import { ScopeToggle } from './ScopeToggle';
import { UpcomingCard } from './UpcomingCard';
import { useDashboardStats } from './useDashboardStats';

function kpiCards(stats: DashboardStats, scope: DashboardScope, t: (key: string) => string): KpiCard[] {
  const s = stats.summary;
  const cards: KpiCard[] = [
    { key: 'activeReminders', label: t('dashboard.kpis.activeReminders'), value: s.activeReminders, color: 'info', icon: 'notification.bell' },
    { key: 'overdue', label: t('dashboard.kpis.overdue'), value: s.overdue, color: 'error', icon: 'lane.overdue' },
    { key: 'pending', label: t('dashboard.kpis.pending'), value: s.tasksTodo + s.tasksInProgress, color: 'primary', icon: 'nav.tasks', tooltip: t('dashboard.kpis.pendingHint') },
    { key: 'done', label: t('dashboard.kpis.done'), value: s.remindersDone + s.tasksDone, color: 'success', icon: 'lane.done' },
    {
      key: 'punctuality',
      label: t('dashboard.kpis.punctuality'),
      value: s.punctualitySample > 0 ? s.punctualityRate : 0,
      display: punctualityText(s),
      color: 'info',
      icon: 'action.schedule',
      tooltip: t('dashboard.kpis.punctualityHint'),
    },
  ];
  if (scope === 'global') cards.push({ key: 'spaces', label: t('dashboard.kpis.spaces'), value: s.spaces, color: 'secondary', icon: 'group.work' });
  return cards;
}

/** The landing screen: the figures of the user's own work, their teams' or the organisation's. */
export function DashboardScreen() {
  const { t } = useTranslation();
  const theme = useTheme();
  const narrow = useMediaQuery(theme.breakpoints.down('sm'));
  const navigate = useNavigate();
  const zone = useDisplayTimeZone();
  const now = useMinuteTick();
  const profile = useProfile((state) => state.profile);
  const offered = useMemo(() => offeredScopes(profile), [profile]);
  const [chosen, setChosen] = useState<DashboardScope>('personal');
  // A scope the user lost the right to (a role change) falls back to their own figures.
  const scope = effectiveScope(chosen, offered);
  const { stats, firstLoad, failed, refresh } = useDashboardStats(scope, zone);

  return (
    <Stack spacing={2} sx={{ p: { xs: 1.5, sm: 2 } }}>
      <Stack direction="row" spacing={1} sx={{ alignItems: 'center', flexWrap: 'wrap', rowGap: 1 }}>
        <Box sx={{ flex: 1, minWidth: 180 }}>
          <Typography variant="h5" component="h1">
            {t('nav.dashboard')}
          </Typography>
          {profile?.name && (
            <Typography variant="body2" color="text.secondary">
              {`${t('dashboard.greeting')}, ${profile.name}`}
            </Typography>
          )}
        </Box>
        <ScopeToggle offered={offered} value={scope} onChange={setChosen} />
        {failed && (
          <Typography role="alert" variant="body2" color="error" sx={{ display: 'inline-flex', alignItems: 'center', gap: 0.5 }}>
            <AppIcon name="state.error" fontSize="small" />
            {t('common.error')}
          </Typography>
        )}
        <Tooltip title={t('common.refresh')}>
          <span>
            <IconButton aria-label={t('common.refresh')} onClick={refresh} disabled={firstLoad}>
              <AppIcon name="action.refresh" />
            </IconButton>
          </span>
        </Tooltip>
        <Button
          variant="contained"
          startIcon={narrow ? undefined : <AppIcon name="action.add" />}
          aria-label={t('dashboard.actions.newTask')}
          onClick={() => navigate('/tasks?new=1')}
        >
          {narrow ? <AppIcon name="action.add" /> : t('dashboard.actions.newTask')}
        </Button>
      </Stack>

      <KpiStrip label={t('nav.dashboard')} cards={kpiCards(stats, scope, t)} />

      <Box sx={{ display: 'grid', gap: 2, gridTemplateColumns: { xs: '1fr', md: 'repeat(12, minmax(0, 1fr))' } }}>
        <Box sx={{ gridColumn: { md: 'span 8' } }}>
          <ActivityCard activity={stats.activity} />
        </Box>
        <Box sx={{ gridColumn: { md: 'span 4' } }}>
          <PriorityCard priority={stats.priority} />
        </Box>
        <Box sx={{ gridColumn: { md: 'span 4' } }}>
          <UpcomingCard upcoming={stats.upcoming} zone={stats.timezone} now={now} />
        </Box>
        <Box sx={{ gridColumn: { md: 'span 4' } }}>
          <LoadCard load={stats.load} />
        </Box>
        <Box sx={{ gridColumn: { md: 'span 4' } }}>
          <ClosingPaceCard activity={stats.activity} />
        </Box>
      </Box>
    </Stack>
  );
}
