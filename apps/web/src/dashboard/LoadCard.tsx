import Avatar from '@mui/material/Avatar';
import Box from '@mui/material/Box';
import List from '@mui/material/List';
import ListItemButton from '@mui/material/ListItemButton';
import Typography from '@mui/material/Typography';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { AppIcon, EmptyState, avatarInitials } from '../core/ui';
import { loadShare, type DashboardStats, type LoadRow } from './dashboardStats';
import { WidgetCard } from './WidgetCard';

export const loadLink = (dimension: 'space' | 'member', row: LoadRow) =>
  dimension === 'member' ? `/tasks?assigneeId=${encodeURIComponent(row.key)}` : `/tasks?groupId=${encodeURIComponent(row.key)}`;

/** Open items per member (team) or per space (otherwise), each bar against the largest open count. */
export function LoadCard({ load }: { load: DashboardStats['load'] }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const byMember = load.dimension === 'member';
  return (
    <WidgetCard title={t(byMember ? 'dashboard.load.byMember' : 'dashboard.load.bySpace')} subtitle={t('dashboard.load.subtitle')}>
      {load.items.length === 0 ? (
        <EmptyState dense title={t('dashboard.empty')} />
      ) : (
        <List dense disablePadding>
          {load.items.map((row) => (
            <ListItemButton key={row.key} onClick={() => navigate(loadLink(load.dimension, row))} sx={{ display: 'block', borderRadius: 1, py: 0.75 }}>
              <Box sx={{ display: 'flex', alignItems: 'center', gap: 1 }}>
                {byMember ? (
                  <Avatar src={row.avatarUrl} alt="" sx={{ width: 24, height: 24, fontSize: '0.7rem' }}>
                    {avatarInitials(row.name)}
                  </Avatar>
                ) : (
                  <Box aria-hidden sx={{ width: 10, height: 10, borderRadius: '50%', bgcolor: row.color ?? 'primary.main', flexShrink: 0 }} />
                )}
                <Typography variant="body2" noWrap sx={{ flex: 1, minWidth: 0 }}>
                  {row.name}
                </Typography>
                <Box
                  component="span"
                  title={t('dashboard.kpis.overdue')}
                  sx={{ display: 'inline-flex', alignItems: 'center', gap: 0.25, color: row.overdue > 0 ? 'error.main' : 'text.secondary' }}
                >
                  <AppIcon name="lane.overdue" sx={{ fontSize: 16 }} />
                  <Typography component="span" variant="body2">
                    {row.overdue}
                  </Typography>
                </Box>
                <Typography component="span" variant="body2" sx={{ fontWeight: 600, minWidth: 24, textAlign: 'right' }}>
                  {row.open}
                </Typography>
              </Box>
              <Box aria-hidden sx={{ mt: 0.5, height: 6, borderRadius: 3, bgcolor: 'action.hover', overflow: 'hidden' }}>
                <Box sx={{ height: '100%', width: `${loadShare(row.open, load.items) * 100}%`, bgcolor: row.color ?? 'primary.main', borderRadius: 3 }} />
              </Box>
            </ListItemButton>
          ))}
        </List>
      )}
    </WidgetCard>
  );
}
