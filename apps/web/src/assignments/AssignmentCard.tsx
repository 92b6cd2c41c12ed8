import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import Chip from '@mui/material/Chip';
import Divider from '@mui/material/Divider';
import IconButton from '@mui/material/IconButton';
import Paper from '@mui/material/Paper';
import Stack from '@mui/material/Stack';
import Tooltip from '@mui/material/Tooltip';
import Typography from '@mui/material/Typography';
import { useTranslation } from 'react-i18next';
import { useDisplayTimeZone, useFormatters } from '../core/i18n/hooks';
import { AppIcon } from '../core/ui/icons';
import { NotesPanel } from '../notes/NotesPanel';
import { assignmentStatusLabelKey, type Assignment, type AssignmentStatus } from '../work/records';
import { movesFrom } from './assignmentRules';

type ChipColor = 'info' | 'primary' | 'warning' | 'secondary' | 'success' | 'error';

const STATUS_COLORS: Readonly<Record<AssignmentStatus, ChipColor>> = {
  assigned: 'info',
  accepted: 'primary',
  in_progress: 'warning',
  submitted: 'secondary',
  approved: 'success',
  rejected: 'error',
};

export interface AssignmentCardProps {
  assignment: Assignment;
  onMove(to: AssignmentStatus): void;
  onDelete(): void;
}

/** One assignment: who, its state and due date, its moves, its history and its evidence. */
export function AssignmentCard({ assignment, onMove, onDelete }: AssignmentCardProps) {
  const { t } = useTranslation();
  const formatters = useFormatters();
  const zone = useDisplayTimeZone();
  const name = assignment.assignee?.name ?? t('common.none');
  return (
    <Paper variant="outlined" sx={{ p: 1.5 }} data-assignment={assignment.publicId} aria-label={name} component="article">
      <Stack spacing={1}>
        <Stack direction="row" spacing={1} sx={{ alignItems: 'center', flexWrap: 'wrap', rowGap: 0.5 }}>
          <AppIcon name="action.assign" fontSize="small" color="action" />
          <Typography variant="body2" sx={{ fontWeight: 700 }}>
            {name}
          </Typography>
          <Chip size="small" color={STATUS_COLORS[assignment.status]} label={t(assignmentStatusLabelKey(assignment.status))} />
          {assignment.dueAtUtc && (
            <Typography variant="caption" color="text.secondary">
              {formatters.dateTime(assignment.dueAtUtc, zone, true)}
            </Typography>
          )}
          <Box sx={{ flex: 1 }} />
          <Tooltip title={t('assignments.delete')}>
            <IconButton size="small" aria-label={t('assignments.delete')} onClick={onDelete}>
              <AppIcon name="action.delete" fontSize="small" />
            </IconButton>
          </Tooltip>
        </Stack>
        {assignment.comment && (
          <Typography variant="body2" sx={{ whiteSpace: 'pre-wrap' }}>
            {assignment.comment}
          </Typography>
        )}
        {movesFrom(assignment.status).length > 0 && (
          <Stack direction="row" spacing={1}>
            {movesFrom(assignment.status).map((to) => (
              <Button key={to} size="small" variant={to === 'rejected' ? 'outlined' : 'contained'} color={to === 'rejected' ? 'error' : 'primary'} onClick={() => onMove(to)}>
                {t(`assignments.actions.${to}`)}
              </Button>
            ))}
          </Stack>
        )}
        <Divider />
        <Typography variant="caption" color="text.secondary">
          {t('assignments.history')}
        </Typography>
        <Box component="ol" aria-label={t('assignments.history')} sx={{ m: 0, pl: 2.5 }}>
          {assignment.events.map((event) => (
            <Typography component="li" variant="caption" key={event.publicId}>
              {`${formatters.dateTime(event.createdAt, zone, true)} · ${event.actor?.name ?? t('notes.system')} → ${t(assignmentStatusLabelKey(event.toStatus))}`}
              {event.comment ? ` · ${event.comment}` : ''}
            </Typography>
          ))}
        </Box>
        <Typography variant="caption" color="text.secondary">
          {t('assignments.evidences')}
        </Typography>
        <NotesPanel ownerKind="task_assignment" ownerId={assignment.publicId} />
      </Stack>
    </Paper>
  );
}
