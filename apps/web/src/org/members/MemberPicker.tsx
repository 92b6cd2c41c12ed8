import Autocomplete, { createFilterOptions } from '@mui/material/Autocomplete';
import Box from '@mui/material/Box';
import Chip from '@mui/material/Chip';
import TextField from '@mui/material/TextField';
import Typography from '@mui/material/Typography';
import { useMemo, type HTMLAttributes, type Key } from 'react';
import { useTranslation } from 'react-i18next';
import { useTeams } from '../teams/teams';
import { useMemberDirectory } from './directory';
import { MemberAvatar } from './MemberAvatar';
import { orderForTeam, type Member } from './records';

const byName = createFilterOptions<Member>({ stringify: (member) => member.name });

interface PickerBase {
  label?: string;
  /** The chosen team's members are listed first. */
  teamId?: string | null;
  disabled?: boolean;
}

/** The directory in picker order, and the heading each member falls under (none without a team). */
function usePickerOptions(teamId: string | null | undefined) {
  const { t } = useTranslation();
  const directory = useMemberDirectory();
  const teams = useTeams();
  return useMemo(() => {
    const team = teamId ? teams.data?.find((candidate) => candidate.publicId === teamId) : undefined;
    const groups = orderForTeam(directory.data ?? [], team ? team.members.map((member) => member.publicId) : null);
    const inTeam = new Set(groups.teamMembers?.map((member) => member.publicId));
    return {
      options: [...(groups.teamMembers ?? []), ...groups.others],
      groupBy: groups.teamMembers === null ? undefined : (member: Member) => t(inTeam.has(member.publicId) ? 'members.teamMembers' : 'members.others'),
      loading: directory.isLoading,
    };
  }, [directory.data, directory.isLoading, teams.data, teamId, t]);
}

function MemberOption({ member, ...props }: { member: Member } & HTMLAttributes<HTMLLIElement> & { key?: Key }) {
  return (
    <Box component="li" {...props} sx={{ display: 'flex', alignItems: 'center', gap: 1 }}>
      <MemberAvatar member={member} />
      <Box sx={{ minWidth: 0 }}>
        <Typography variant="body2" noWrap>
          {member.name}
        </Typography>
        <Typography variant="caption" color="text.secondary" noWrap component="div">
          {member.email}
        </Typography>
      </Box>
    </Box>
  );
}

function usePickerTexts(label: string | undefined) {
  const { t } = useTranslation();
  return { label: label ?? t('members.assignee'), placeholder: t('members.select'), empty: t('members.empty') };
}

/** Chooses one member of the directory; the value is the member's id, or null when cleared. */
export function MemberPicker({ value, onChange, label, teamId, disabled }: PickerBase & { value: string | null; onChange: (id: string | null) => void }) {
  const texts = usePickerTexts(label);
  const { options, groupBy, loading } = usePickerOptions(teamId);
  const chosen = options.find((member) => member.publicId === value) ?? null;
  return (
    <Autocomplete<Member>
      options={options}
      value={chosen}
      onChange={(_event, member) => onChange(member?.publicId ?? null)}
      groupBy={groupBy}
      filterOptions={byName}
      getOptionLabel={(member) => member.name}
      isOptionEqualToValue={(option, current) => option.publicId === current.publicId}
      renderOption={({ key, ...props }, member) => <MemberOption key={key} member={member} {...props} />}
      noOptionsText={texts.empty}
      loading={loading}
      disabled={disabled}
      renderInput={(params) => <TextField {...params} label={texts.label} placeholder={texts.placeholder} />}
    />
  );
}

/** Chooses several members; each chosen one shows as a small chip with avatar and name. */
export function MembersPicker({ value, onChange, label, teamId, disabled }: PickerBase & { value: readonly string[]; onChange: (ids: string[]) => void }) {
  const texts = usePickerTexts(label);
  const { options, groupBy, loading } = usePickerOptions(teamId);
  const chosen = options.filter((member) => value.includes(member.publicId));
  return (
    <Autocomplete<Member, true>
      multiple
      options={options}
      value={chosen}
      onChange={(_event, members) => onChange(members.map((member) => member.publicId))}
      groupBy={groupBy}
      filterOptions={byName}
      getOptionLabel={(member) => member.name}
      isOptionEqualToValue={(option, current) => option.publicId === current.publicId}
      renderOption={({ key, ...props }, member) => <MemberOption key={key} member={member} {...props} />}
      renderValue={(members, getItemProps) =>
        members.map((member, index) => {
          const { key, ...itemProps } = getItemProps({ index });
          return <Chip key={key} size="small" avatar={<MemberAvatar member={member} size={18} />} label={member.name} {...itemProps} />;
        })
      }
      noOptionsText={texts.empty}
      loading={loading}
      disabled={disabled}
      renderInput={(params) => <TextField {...params} label={texts.label} placeholder={chosen.length === 0 ? texts.placeholder : undefined} />}
    />
  );
}
