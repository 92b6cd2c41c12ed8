import Avatar from '@mui/material/Avatar';
import type { SxProps, Theme } from '@mui/material/styles';
import { avatarInitials } from '../../core/ui/avatar';

export interface MemberAvatarProps {
  member: { name: string; avatarUrl?: string | null };
  size?: number;
  sx?: SxProps<Theme>;
}

/** The member's picture, else the initials of the name. */
export function MemberAvatar({ member, size = 24, sx }: MemberAvatarProps) {
  return (
    <Avatar
      src={member.avatarUrl ?? undefined}
      alt={member.name}
      sx={[{ width: size, height: size, fontSize: Math.round(size * 0.42), bgcolor: 'primary.main' }, ...(Array.isArray(sx) ? sx : [sx])]}
    >
      {avatarInitials(member.name)}
    </Avatar>
  );
}
