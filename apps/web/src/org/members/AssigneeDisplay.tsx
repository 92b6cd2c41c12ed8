import Box from '@mui/material/Box';
import Tooltip from '@mui/material/Tooltip';
import Typography from '@mui/material/Typography';
import { MemberAvatar } from './MemberAvatar';
import type { Member } from './records';

/** Who is responsible: a small avatar with the name beside it, or the avatar alone with the name as tooltip. */
export function AssigneeDisplay({ member, compact = false }: { member: Pick<Member, 'name' | 'email' | 'avatarUrl'>; compact?: boolean }) {
  if (compact) {
    return (
      <Tooltip title={member.name}>
        <Box component="span" tabIndex={0} sx={{ display: 'inline-flex' }}>
          <MemberAvatar member={member} size={20} />
        </Box>
      </Tooltip>
    );
  }
  return (
    <Tooltip title={member.email}>
      <Box component="span" sx={{ display: 'inline-flex', alignItems: 'center', gap: 0.75, minWidth: 0 }}>
        <MemberAvatar member={member} size={20} />
        <Typography variant="body2" noWrap component="span">
          {member.name}
        </Typography>
      </Box>
    </Tooltip>
  );
}
