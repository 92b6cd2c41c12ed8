import Avatar from '@mui/material/Avatar';
import Box from '@mui/material/Box';
import Divider from '@mui/material/Divider';
import IconButton from '@mui/material/IconButton';
import ListItemText from '@mui/material/ListItemText';
import Menu from '@mui/material/Menu';
import MenuItem from '@mui/material/MenuItem';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useLocation, useNavigate } from 'react-router';
import { signOut } from '../session/session';
import { useSession } from '../session/sessionStore';

const initials = (name: string) =>
  name
    .split(' ')
    .filter(Boolean)
    .slice(0, 2)
    .map((word) => word[0]!.toUpperCase())
    .join('');

export function UserMenu() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const location = useLocation();
  const user = useSession((state) => state.user);
  const [anchor, setAnchor] = useState<HTMLElement | null>(null);
  const name = user?.name ?? '';

  const openSettings = () => {
    setAnchor(null);
    navigate('/settings', { state: { from: `${location.pathname}${location.search}` } });
  };

  const leave = async () => {
    setAnchor(null);
    await signOut();
    navigate('/login');
  };

  return (
    <>
      <IconButton aria-label={name} aria-haspopup="menu" onClick={(event) => setAnchor(event.currentTarget)} size="small">
        <Avatar src={user?.avatarUrl ?? undefined} sx={{ width: 32, height: 32, bgcolor: 'primary.main', fontSize: 14 }}>
          {initials(name)}
        </Avatar>
      </IconButton>
      <Menu anchorEl={anchor} open={anchor !== null} onClose={() => setAnchor(null)} slotProps={{ paper: { sx: { minWidth: 220 } } }}>
        <Box sx={{ px: 2, py: 1 }}>
          <ListItemText primary={name} secondary={user?.email} />
        </Box>
        <Divider />
        <MenuItem onClick={openSettings}>{t('nav.settings')}</MenuItem>
        <MenuItem onClick={() => void leave()}>{t('nav.logout')}</MenuItem>
      </Menu>
    </>
  );
}
