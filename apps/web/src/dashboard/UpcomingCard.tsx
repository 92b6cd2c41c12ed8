import List from '@mui/material/List';
import ListItemButton from '@mui/material/ListItemButton';
import ListItemIcon from '@mui/material/ListItemIcon';
import ListItemText from '@mui/material/ListItemText';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { useFormatters } from '../core/i18n/hooks';
import { AppIcon, EmptyState } from '../core/ui';
import type { UpcomingEntry } from './dashboardStats';
import { WidgetCard } from './WidgetCard';

export const upcomingLink = (entry: UpcomingEntry) =>
  entry.type === 'reminder' ? `/reminders?reminderId=${encodeURIComponent(entry.id)}` : `/tasks?taskId=${encodeURIComponent(entry.id)}`;

/** The next deadlines in the answer's order, each dated in the zone the server counted in. */
export function UpcomingCard({ upcoming, zone, now }: { upcoming: readonly UpcomingEntry[]; zone: string; now: number }) {
  const { t } = useTranslation();
  const formatters = useFormatters();
  const navigate = useNavigate();
  return (
    <WidgetCard title={t('dashboard.upcoming.title')} subtitle={t('dashboard.upcoming.subtitle')}>
      {upcoming.length === 0 ? (
        <EmptyState dense title={t('dashboard.empty')} />
      ) : (
        <List dense disablePadding>
          {upcoming.map((entry) => {
            const past = Date.parse(entry.dueAtUtc) < now;
            return (
              <ListItemButton key={`${entry.type}:${entry.id}`} onClick={() => navigate(upcomingLink(entry))} sx={{ borderRadius: 1 }}>
                <ListItemIcon sx={{ minWidth: 32 }}>
                  <AppIcon
                    name={entry.type === 'reminder' ? 'nav.reminders' : 'nav.tasks'}
                    fontSize="small"
                    color={entry.type === 'reminder' ? 'info' : 'primary'}
                  />
                </ListItemIcon>
                <ListItemText
                  primary={entry.title}
                  secondary={formatters.dateTime(entry.dueAtUtc, zone, true)}
                  slotProps={{
                    primary: { noWrap: true },
                    secondary: { color: past ? 'error' : 'text.secondary' },
                  }}
                />
              </ListItemButton>
            );
          })}
        </List>
      )}
    </WidgetCard>
  );
}
