import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import IconButton from '@mui/material/IconButton';
import InputAdornment from '@mui/material/InputAdornment';
import Stack from '@mui/material/Stack';
import TextField from '@mui/material/TextField';
import Tooltip from '@mui/material/Tooltip';
import Typography from '@mui/material/Typography';
import useMediaQuery from '@mui/material/useMediaQuery';
import { useTheme } from '@mui/material/styles';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { SpaceDialog } from '../org/spaces/SpaceDialog';
import { TeamDialog } from '../org/teams/TeamDialog';
import { AppIcon } from '../core/ui/icons';
import { RefreshButton } from '../core/ui/RefreshButton';

export interface WorkScreenHeaderProps {
  title: string;
  /** "12 total · 3 overdue · 4 done", shown from 600 px. */
  subtitle: string;
  search: string;
  searchPlaceholder: string;
  onSearch(search: string): void;
  onManageTags(): void;
  onRefresh(): void;
  refreshing: boolean;
  newLabel: string;
  onNew(): void;
}

/** The head of the reminder and task screens: title and counts, search, tags, a new space or team, refresh and the new-item button. */
export function WorkScreenHeader({ title, subtitle, search, searchPlaceholder, onSearch, onManageTags, onRefresh, refreshing, newLabel, onNew }: WorkScreenHeaderProps) {
  const { t } = useTranslation();
  const theme = useTheme();
  const narrow = useMediaQuery(theme.breakpoints.down('sm'));
  const [creating, setCreating] = useState<'space' | 'team' | null>(null);
  return (
    <Stack direction="row" spacing={1} sx={{ alignItems: 'center', flexWrap: 'wrap', rowGap: 1 }}>
      <Box sx={{ flex: 1, minWidth: 200 }}>
        <Typography variant="h5" component="h1">
          {title}
        </Typography>
        {!narrow && (
          <Typography variant="body2" color="text.secondary">
            {subtitle}
          </Typography>
        )}
      </Box>
      <TextField
        size="small"
        placeholder={searchPlaceholder}
        value={search}
        onChange={(event) => onSearch(event.target.value)}
        slotProps={{
          htmlInput: { 'aria-label': searchPlaceholder },
          input: {
            startAdornment: (
              <InputAdornment position="start">
                <AppIcon name="action.search" fontSize="small" />
              </InputAdornment>
            ),
            endAdornment: search && (
              <InputAdornment position="end">
                <IconButton size="small" aria-label={t('common.clear')} onClick={() => onSearch('')}>
                  <AppIcon name="rich.clear" fontSize="small" />
                </IconButton>
              </InputAdornment>
            ),
          },
        }}
      />
      <Tooltip title={t('tags.manage')}>
        <IconButton aria-label={t('tags.manage')} onClick={onManageTags}>
          <AppIcon name="tag.label" />
        </IconButton>
      </Tooltip>
      <Tooltip title={t('groups.new')}>
        <IconButton aria-label={t('groups.new')} onClick={() => setCreating('space')}>
          <AppIcon name="nav.groups" />
        </IconButton>
      </Tooltip>
      <Tooltip title={t('teams.new')}>
        <IconButton aria-label={t('teams.new')} onClick={() => setCreating('team')}>
          <AppIcon name="nav.teams" />
        </IconButton>
      </Tooltip>
      <RefreshButton onClick={onRefresh} disabled={refreshing} />
      <Button variant="contained" startIcon={<AppIcon name="action.add" />} onClick={onNew}>
        {newLabel}
      </Button>
      <SpaceDialog open={creating === 'space'} space={null} onClose={() => setCreating(null)} />
      <TeamDialog open={creating === 'team'} team={null} onClose={() => setCreating(null)} />
    </Stack>
  );
}
