import ListItemButton from '@mui/material/ListItemButton';
import ListItemIcon from '@mui/material/ListItemIcon';
import ListItemText from '@mui/material/ListItemText';
import Tooltip from '@mui/material/Tooltip';
import { alpha } from '@mui/material/styles';
import { useTranslation } from 'react-i18next';
import { Link as RouterLink, useLocation } from 'react-router';
import { AppIcon } from '../ui/icons';
import { isEntrySelected, type NavTarget } from './navigation';

export function NavEntry({ entry, collapsed, onNavigate }: { entry: NavTarget; collapsed: boolean; onNavigate?: () => void }) {
  const { t } = useTranslation();
  const { pathname } = useLocation();
  const selected = isEntrySelected(pathname, entry.to);
  const label = t(entry.labelKey);
  const button = (
    <ListItemButton
      component={RouterLink}
      to={entry.to}
      onClick={onNavigate}
      selected={selected}
      aria-current={selected ? 'page' : undefined}
      aria-label={collapsed ? label : undefined}
      sx={(theme) => {
        const accent = theme.palette.mode === 'dark' ? theme.palette.primary.light : theme.palette.primary.dark;
        return {
          minHeight: collapsed ? 44 : 38,
          mx: 1,
          my: 0.25,
          px: collapsed ? 0 : 1.5,
          justifyContent: collapsed ? 'center' : 'flex-start',
          borderRadius: 1,
          borderLeft: collapsed ? 'none' : '3px solid transparent',
          '&.Mui-selected': {
            bgcolor: alpha(theme.palette.primary.main, 0.12),
            borderLeftColor: collapsed ? undefined : accent,
            '& .MuiListItemIcon-root': { color: accent },
            '& .MuiListItemText-primary': { fontWeight: 700 },
          },
          '&.Mui-selected:hover': { bgcolor: alpha(theme.palette.primary.main, 0.18) },
        };
      }}
    >
      <ListItemIcon sx={{ minWidth: collapsed ? 0 : 36, justifyContent: 'center' }}>
        <AppIcon name={entry.icon} fontSize="small" />
      </ListItemIcon>
      {!collapsed && <ListItemText primary={label} slotProps={{ primary: { sx: { fontSize: 13 } } }} />}
    </ListItemButton>
  );
  return collapsed ? (
    <Tooltip title={label} placement="right">
      {button}
    </Tooltip>
  ) : (
    button
  );
}
