import Box from '@mui/material/Box';
import Divider from '@mui/material/Divider';
import List from '@mui/material/List';
import Typography from '@mui/material/Typography';
import { useTranslation } from 'react-i18next';
import { useProfile } from '../../org/profileStore';
import { roleRules } from '../../org/roleRules';
import { ScrollArea } from '../ui/ScrollArea';
import { LocalClock } from './LocalClock';
import { NavEntry } from './NavEntry';
import { ADMIN_ENTRY, MAIN_ENTRIES } from './navigation';
import { UserCard } from './UserCard';

/** The brand's word, the same in every language. */
const PRODUCT_WORD = 'VORANDELL';

/** The user card, the main entries, the administration entry for those who may use it, and the clock. */
export function SideNav({ collapsed, onNavigate }: { collapsed: boolean; onNavigate?: () => void }) {
  const { t } = useTranslation();
  const administrator = useProfile((state) => roleRules.administrationArea(state.profile));
  return (
    <Box sx={{ display: 'flex', flexDirection: 'column', height: '100%', minHeight: 0 }}>
      <UserCard collapsed={collapsed} onNavigate={onNavigate} />
      <Divider />
      <ScrollArea sx={{ flex: 1, minHeight: 0 }} reserveRail={false}>
        {collapsed ? (
          <Box sx={{ height: 8 }} />
        ) : (
          <Typography variant="overline" color="text.secondary" component="div" sx={{ px: 2.5, pt: 1.5, lineHeight: 2 }}>
            {t('shell.mainMenu')}
          </Typography>
        )}
        <nav aria-label={t('shell.mainMenu')}>
          <List disablePadding>
            {MAIN_ENTRIES.map((entry) => (
              <NavEntry key={entry.to} entry={entry} collapsed={collapsed} onNavigate={onNavigate} />
            ))}
          </List>
          {administrator && (
            <>
              <Divider sx={{ my: 1 }} />
              <List disablePadding>
                <NavEntry entry={ADMIN_ENTRY} collapsed={collapsed} onNavigate={onNavigate} />
              </List>
            </>
          )}
        </nav>
      </ScrollArea>
      <Divider />
      <LocalClock collapsed={collapsed} />
      {!collapsed && (
        <Typography variant="caption" color="text.secondary" sx={{ px: 2, pb: 1.5 }}>
          {t('shell.poweredBy')}{' '}
          <Box component="strong" sx={{ fontWeight: 700 }}>
            {PRODUCT_WORD}
          </Box>
        </Typography>
      )}
    </Box>
  );
}
