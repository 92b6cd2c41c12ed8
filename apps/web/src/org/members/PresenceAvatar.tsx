import Badge from '@mui/material/Badge';
import Box from '@mui/material/Box';
import Tooltip from '@mui/material/Tooltip';
import Typography from '@mui/material/Typography';
import { useTranslation } from 'react-i18next';
import { MemberAvatar } from './MemberAvatar';
import type { Member } from './records';

const presenceColor = (online: boolean) => (online ? 'success.main' : 'text.disabled');

function PresenceDot({ online, size }: { online: boolean; size: number }) {
  return <Box component="span" sx={{ width: size, height: size, borderRadius: '50%', bgcolor: presenceColor(online), display: 'inline-block' }} />;
}

/** A team member's avatar showing whether they are online; focusable so keyboard users reach the tooltip. */
export function PresenceAvatar({ member, size = 24 }: { member: Member; size?: number }) {
  const { t } = useTranslation();
  const online = member.isOnline === true;
  const presence = t(online ? 'members.online' : 'members.offline');
  return (
    <Tooltip
      title={
        <Box>
          <Typography variant="body2" sx={{ fontWeight: 700 }}>
            {member.name}
          </Typography>
          <Typography variant="caption" component="div">
            {member.email}
          </Typography>
          <Box sx={{ display: 'flex', alignItems: 'center', gap: 0.5 }}>
            <PresenceDot online={online} size={8} />
            <Typography variant="caption">{presence}</Typography>
          </Box>
        </Box>
      }
    >
      <Badge
        tabIndex={0}
        aria-label={`${member.name}, ${presence}`}
        overlap="circular"
        anchorOrigin={{ vertical: 'bottom', horizontal: 'right' }}
        badgeContent={<PresenceDot online={online} size={Math.max(6, Math.round(size / 3))} />}
        sx={{ '& .MuiBadge-badge': { p: 0, minWidth: 0, height: 'auto', border: 2, borderColor: 'background.paper', borderRadius: '50%' } }}
      >
        <MemberAvatar member={member} size={size} />
      </Badge>
    </Tooltip>
  );
}
