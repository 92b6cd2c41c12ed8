import Alert from '@mui/material/Alert';
import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import Chip from '@mui/material/Chip';
import Divider from '@mui/material/Divider';
import IconButton from '@mui/material/IconButton';
import Stack from '@mui/material/Stack';
import Tooltip from '@mui/material/Tooltip';
import Typography from '@mui/material/Typography';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { serverMessageOr } from '../../core/api/errors';
import { DialogShell, EmptyState } from '../../core/ui';
import { AppIcon } from '../../core/ui/icons';
import { MemberPicker } from '../../org/members/MemberPicker';
import { PresenceAvatar } from '../../org/members/PresenceAvatar';
import { useTeamMutations } from '../../org/orgMutations';
import { useTeams } from '../../org/teams/teams';

/** A team's members, added from the directory or removed; the list is the live one, refreshed with the teams. */
export function TeamMembersDialog({ teamId, onClose }: { teamId: string | null; onClose(): void }) {
  const { t } = useTranslation();
  const teams = useTeams();
  const { addMember, removeMember } = useTeamMutations();
  const [chosen, setChosen] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const team = teams.data?.find((candidate) => candidate.publicId === teamId) ?? null;
  useEffect(() => {
    setChosen(null);
    setError(null);
  }, [teamId]);

  const act = async (action: () => Promise<unknown>, after?: () => void) => {
    setError(null);
    try {
      await action();
      after?.();
    } catch (caught) {
      setError(serverMessageOr(caught, t('common.error')));
    }
  };

  return (
    <DialogShell
      open={teamId !== null}
      onClose={onClose}
      title={t('teams.membersTitle', { name: team?.name ?? '' })}
      maxWidth="xs"
      fullWidth
      footer={<Button onClick={onClose}>{t('common.close')}</Button>}
    >
      {team && (
        <Stack spacing={2} sx={{ pt: 1 }}>
          <Stack direction="row" spacing={1} sx={{ alignItems: 'center' }}>
            <Box sx={{ flex: 1 }}>
              <MemberPicker value={chosen} onChange={setChosen} label={t('teams.addMember')} disabled={addMember.isPending} />
            </Box>
            <Button variant="contained" disabled={!chosen || addMember.isPending} onClick={() => void act(() => addMember.mutateAsync({ teamId: team.publicId, userId: chosen! }), () => setChosen(null))}>
              {t('common.add')}
            </Button>
          </Stack>
          {error && (
            <Alert severity="error" onClose={() => setError(null)}>
              {error}
            </Alert>
          )}
          <Divider />
          {team.members.length === 0 ? (
            <EmptyState dense title={t('teams.noMembers')} description={t('teams.noMembersDescription')} />
          ) : (
            <Stack spacing={1} component="ul" sx={{ listStyle: 'none', p: 0, m: 0 }}>
              {team.members.map((member) => (
                <Stack key={member.publicId} component="li" direction="row" spacing={1.5} sx={{ alignItems: 'center' }}>
                  <PresenceAvatar member={member} size={32} />
                  <Box sx={{ flex: 1, minWidth: 0 }}>
                    <Typography variant="body2" noWrap>
                      {member.name}
                    </Typography>
                    <Typography variant="caption" color="text.secondary" noWrap component="div">
                      {member.email}
                    </Typography>
                  </Box>
                  <Tooltip title={t('teams.removeMember')}>
                    <IconButton
                      color="error"
                      size="small"
                      aria-label={`${t('teams.removeMember')}: ${member.name}`}
                      disabled={removeMember.isPending}
                      onClick={() => void act(() => removeMember.mutateAsync({ teamId: team.publicId, userId: member.publicId }))}
                    >
                      <AppIcon name="action.delete" fontSize="small" />
                    </IconButton>
                  </Tooltip>
                </Stack>
              ))}
            </Stack>
          )}
          <Chip sx={{ alignSelf: 'flex-start' }} label={t('teams.memberCount', { count: team.memberCount })} />
        </Stack>
      )}
    </DialogShell>
  );
}
