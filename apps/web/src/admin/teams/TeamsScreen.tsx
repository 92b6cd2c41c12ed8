import AvatarGroup from '@mui/material/AvatarGroup';
import Button from '@mui/material/Button';
import Stack from '@mui/material/Stack';
import Typography from '@mui/material/Typography';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { AppIcon } from '../../core/ui/icons';
import { PresenceAvatar } from '../../org/members/PresenceAvatar';
import { useTeamMutations } from '../../org/orgMutations';
import { TeamDialog } from '../../org/teams/TeamDialog';
import { useTeams, type Team } from '../../org/teams/teams';
import { RecordCards, useOwnCounts } from '../spaces/RecordCards';
import { TeamMembersDialog } from './TeamMembersDialog';

const SHOWN_AVATARS = 5;

/** The organisation's teams with their members; each opens its tasks. */
export function TeamsScreen() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const teams = useTeams();
  const { remove } = useTeamMutations();
  const counts = useOwnCounts('teamId');
  const [dialog, setDialog] = useState<{ team: Team | null } | null>(null);
  const [members, setMembers] = useState<string | null>(null);
  return (
    <>
      <RecordCards
        prefix="teams"
        records={teams.data}
        loading={teams.isPending}
        error={teams.error}
        onRetry={() => void teams.refetch()}
        minCardWidth={260}
        counts={counts}
        onNew={() => setDialog({ team: null })}
        onEdit={(team) => setDialog({ team })}
        onOpen={(team) => navigate(`/tasks?${new URLSearchParams({ teamId: team.publicId }).toString()}`)}
        remove={(id) => remove.mutateAsync(id)}
        details={(team) => (
          <Stack direction="row" spacing={1} sx={{ alignItems: 'center' }}>
            {team.members.length > 0 && (
              <AvatarGroup max={SHOWN_AVATARS + 1} sx={{ '& .MuiAvatar-root': { width: 20, height: 20, fontSize: 10 } }}>
                {team.members.slice(0, SHOWN_AVATARS).map((member) => (
                  <PresenceAvatar key={member.publicId} member={member} size={20} />
                ))}
              </AvatarGroup>
            )}
            <Typography variant="caption" color="text.secondary">
              {t('teams.memberCount', { count: team.memberCount })}
            </Typography>
          </Stack>
        )}
        action={(team) => (
          <Button size="small" startIcon={<AppIcon name="nav.users" fontSize="small" />} onClick={() => setMembers(team.publicId)} aria-label={`${t('teams.manageMembers')}: ${team.name}`}>
            {t('teams.manageMembers')}
          </Button>
        )}
      />
      <TeamDialog open={dialog !== null} team={dialog?.team ?? null} onClose={() => setDialog(null)} />
      <TeamMembersDialog teamId={members} onClose={() => setMembers(null)} />
    </>
  );
}
