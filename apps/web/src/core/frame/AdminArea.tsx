import Box from '@mui/material/Box';
import List from '@mui/material/List';
import ListItemButton from '@mui/material/ListItemButton';
import ListItemIcon from '@mui/material/ListItemIcon';
import ListItemText from '@mui/material/ListItemText';
import Tab from '@mui/material/Tab';
import Tabs from '@mui/material/Tabs';
import Typography from '@mui/material/Typography';
import useMediaQuery from '@mui/material/useMediaQuery';
import { useTheme } from '@mui/material/styles';
import { useTranslation } from 'react-i18next';
import { Link as RouterLink, Outlet, useLocation } from 'react-router';
import { AppIcon } from '../ui/icons';
import { ADMIN_SECTIONS, selectedAdminSection } from './navigation';

/** The administration pages with their own navigation: a side list from the medium breakpoint on, tabs below it. */
export function AdminArea() {
  const { t } = useTranslation();
  const theme = useTheme();
  const wide = useMediaQuery(theme.breakpoints.up('md'), { noSsr: true });
  const selected = selectedAdminSection(useLocation().pathname);

  const navigation = wide ? (
    <Box component="nav" aria-label={t('nav.admin')} sx={{ width: 232, flexShrink: 0, position: 'sticky', top: 0, alignSelf: 'flex-start' }}>
      <Typography variant="overline" color="text.secondary" component="div" sx={{ px: 2, textTransform: 'none', fontVariant: 'small-caps', fontSize: 14, letterSpacing: 1 }}>
        {t('nav.admin')}
      </Typography>
      <List disablePadding>
        {ADMIN_SECTIONS.map((section) => {
          const current = section === selected;
          return (
            <ListItemButton key={section.to} component={RouterLink} to={section.to} selected={current} aria-current={current ? 'page' : undefined} sx={{ borderRadius: 1 }}>
              <ListItemIcon sx={{ minWidth: 36 }}>
                <AppIcon name={section.icon} fontSize="small" />
              </ListItemIcon>
              <ListItemText primary={t(section.labelKey)} />
            </ListItemButton>
          );
        })}
      </List>
    </Box>
  ) : (
    <Tabs value={selected?.to ?? false} variant="scrollable" scrollButtons="auto" aria-label={t('nav.admin')} sx={{ mb: 2, borderBottom: 1, borderColor: 'divider' }}>
      {ADMIN_SECTIONS.map((section) => (
        <Tab key={section.to} value={section.to} label={t(section.labelKey)} component={RouterLink} to={section.to} />
      ))}
    </Tabs>
  );

  return (
    <Box sx={{ display: 'flex', flexDirection: wide ? 'row' : 'column', gap: wide ? 3 : 0, alignItems: 'stretch' }}>
      {navigation}
      <Box sx={{ flex: 1, minWidth: 0 }}>
        <Outlet />
      </Box>
    </Box>
  );
}
