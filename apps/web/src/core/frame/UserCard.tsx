import Box from '@mui/material/Box';
import ButtonBase from '@mui/material/ButtonBase';
import Divider from '@mui/material/Divider';
import ListItemIcon from '@mui/material/ListItemIcon';
import ListItemText from '@mui/material/ListItemText';
import Menu from '@mui/material/Menu';
import MenuItem from '@mui/material/MenuItem';
import Tooltip from '@mui/material/Tooltip';
import Typography from '@mui/material/Typography';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useLocation, useNavigate } from 'react-router';
import { MemberAvatar } from '../../org/members/MemberAvatar';
import { signOut } from '../session/session';
import { useSession } from '../session/sessionStore';
import { AppIcon } from '../ui/icons';
import { SETTINGS_PATH } from './navigation';

/** The signed-in user at the top of the side navigation; opens the menu with settings and sign-out. */
export function UserCard({ collapsed, onNavigate }: { collapsed: boolean; onNavigate?: () => void }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const location = useLocation();
  const user = useSession((state) => state.user);
  const [anchor, setAnchor] = useState<HTMLElement | null>(null);
  const name = user?.name ?? '';
  const email = user?.email ?? '';

  const openSettings = () => {
    setAnchor(null);
    onNavigate?.();
    navigate(SETTINGS_PATH, { state: { from: `${location.pathname}${location.search}` } });
  };

  const leave = async () => {
    setAnchor(null);
    await signOut();
    navigate('/login');
  };

  const card = (
    <ButtonBase
      onClick={(event) => setAnchor(event.currentTarget)}
      aria-haspopup="menu"
      aria-expanded={anchor !== null}
      aria-label={name}
      sx={{ width: '100%', display: 'flex', alignItems: 'center', justifyContent: collapsed ? 'center' : 'flex-start', gap: 1.25, px: collapsed ? 0 : 2, py: 1.5, textAlign: 'left' }}
    >
      <MemberAvatar member={{ name, avatarUrl: user?.avatarUrl }} size={32} />
      {!collapsed && (
        <>
          <Box sx={{ minWidth: 0, flex: 1 }}>
            <Typography noWrap sx={{ fontSize: 13, fontWeight: 700 }}>
              {name}
            </Typography>
            <Typography noWrap color="text.secondary" sx={{ fontSize: 11 }}>
              {email}
            </Typography>
          </Box>
          <AppIcon name="action.expand" fontSize="small" color="action" />
        </>
      )}
    </ButtonBase>
  );

  return (
    <>
      {collapsed ? (
        <Tooltip title={name} placement="right">
          {card}
        </Tooltip>
      ) : (
        card
      )}
      <Menu anchorEl={anchor} open={anchor !== null} onClose={() => setAnchor(null)} slotProps={{ paper: { sx: { minWidth: 220 } } }}>
        <Box sx={{ px: 2, py: 1 }}>
          <Typography sx={{ fontWeight: 700 }}>{name}</Typography>
          <Typography variant="body2" color="text.secondary">
            {email}
          </Typography>
        </Box>
        <Divider />
        <MenuItem onClick={openSettings}>
          <ListItemIcon>
            <AppIcon name="nav.settings" fontSize="small" />
          </ListItemIcon>
          <ListItemText primary={t('nav.settings')} />
        </MenuItem>
        <MenuItem onClick={() => void leave()}>
          <ListItemIcon>
            <AppIcon name="nav.logout" fontSize="small" />
          </ListItemIcon>
          <ListItemText primary={t('nav.logout')} />
        </MenuItem>
      </Menu>
    </>
  );
}
