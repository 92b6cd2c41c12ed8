import AppBar from '@mui/material/AppBar';
import Box from '@mui/material/Box';
import Link from '@mui/material/Link';
import Stack from '@mui/material/Stack';
import Toolbar from '@mui/material/Toolbar';
import { useTranslation } from 'react-i18next';
import { Link as RouterLink, Outlet } from 'react-router';
import { BrandLogo } from '../theme';
import { LanguageButton } from './LanguageButton';
import { LookButton } from './LookButton';
import { UserMenu } from './UserMenu';

/** Holds every signed-in screen: the header with the user's controls above the current route. */
export function AppFrame() {
  const { t } = useTranslation();
  return (
    <Box sx={{ minHeight: '100vh', display: 'flex', flexDirection: 'column' }}>
      <AppBar position="static" color="default" elevation={0} sx={{ borderBottom: 1, borderColor: 'divider' }}>
        <Toolbar variant="dense" sx={{ minHeight: 48 }}>
          <Link component={RouterLink} to="/dashboard" aria-label={t('app.name')} sx={{ display: 'flex' }}>
            <BrandLogo height={24} />
          </Link>
          <Box sx={{ flex: 1 }} />
          <Stack direction="row" spacing={1} sx={{ alignItems: 'center' }}>
            <LookButton />
            <LanguageButton />
            <UserMenu />
          </Stack>
        </Toolbar>
      </AppBar>
      <Box component="main" sx={{ flex: 1, p: 2 }}>
        <Outlet />
      </Box>
    </Box>
  );
}
