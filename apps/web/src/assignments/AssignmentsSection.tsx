import Alert from '@mui/material/Alert';
import Button from '@mui/material/Button';
import CircularProgress from '@mui/material/CircularProgress';
import Stack from '@mui/material/Stack';
import TextField from '@mui/material/TextField';
import Typography from '@mui/material/Typography';
import { useQueryClient } from '@tanstack/react-query';
import { DateTimePicker } from '@mui/x-date-pickers/DateTimePicker';
import dayjs from 'dayjs';
import { useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { errorCode, serverMessageOr } from '../core/api/errors';
import { useDisplayTimeZone } from '../core/i18n/hooks';
import { DatePickerLocalization } from '../core/i18n/pickers';
import { ConfirmDialog, EmptyState } from '../core/ui';
import { notesKey, type Note } from '../notes/notesApi';
import { MemberPicker } from '../org/members/MemberPicker';
import { useTaskAssignments } from '../work/assignments';
import type { Assignment, AssignmentStatus, Task } from '../work/records';
import { AssignmentCard } from './AssignmentCard';
import { deleteNeedsConfirmation, KeptComments, OWN_MESSAGES } from './assignmentRules';
import { MoveDialog } from './MoveDialog';

/** A task's assignments: a form to hand the task to someone, and each assignment with its flow. */
export function AssignmentsSection({ task }: { task: Pick<Task, 'publicId' | 'teamId'> }) {
  const { t } = useTranslation();
  const zone = useDisplayTimeZone();
  const client = useQueryClient();
  const assignments = useTaskAssignments(task.publicId);
  const kept = useRef(new KeptComments());
  const [error, setError] = useState<string | null>(null);
  const [assigneeId, setAssigneeId] = useState<string | null>(null);
  const [due, setDue] = useState<string | null>(null);
  const [comment, setComment] = useState('');
  const [moving, setMoving] = useState<{ assignment: Assignment; to: AssignmentStatus } | null>(null);
  const [deleting, setDeleting] = useState<Assignment | null>(null);

  const failureText = (caught: unknown) => {
    const own = OWN_MESSAGES[errorCode(caught) ?? ''];
    return own ? t(own) : serverMessageOr(caught, t('common.error'));
  };

  const create = async () => {
    if (!assigneeId) return;
    setError(null);
    try {
      await assignments.create.mutateAsync({ taskId: task.publicId, body: { assigneeId, comment: comment.trim() || null, dueAtUtc: due } });
      setAssigneeId(null);
      setDue(null);
      setComment('');
    } catch (caught) {
      setError(failureText(caught));
    }
  };

  // A failed move closes its dialog too, but its comment waits for the next try of the same move.
  const move = async (typed: string) => {
    if (!moving) return;
    const { assignment, to } = moving;
    setError(null);
    kept.current.keep(assignment.publicId, to, typed);
    try {
      await assignments.move.mutateAsync({ taskId: task.publicId, assignmentId: assignment.publicId, body: { status: to, comment: typed.trim() || null } });
      kept.current.forget(assignment.publicId, to);
    } catch (caught) {
      setError(failureText(caught));
    } finally {
      setMoving(null);
    }
  };

  const remove = async (assignment: Assignment) => {
    setError(null);
    try {
      await assignments.remove.mutateAsync({ taskId: task.publicId, assignmentId: assignment.publicId });
      setDeleting(null);
    } catch (caught) {
      setDeleting(null);
      setError(failureText(caught));
    }
  };

  const askToRemove = (assignment: Assignment) => {
    // Unknown evidence (notes not loaded) counts as evidence: asking once too often loses nothing.
    const evidence = client.getQueryData<Note[]>(notesKey('task_assignment', assignment.publicId))?.length ?? 1;
    if (deleteNeedsConfirmation(assignment, evidence)) setDeleting(assignment);
    else void remove(assignment);
  };

  const list = assignments.query.data ?? [];
  return (
    <Stack spacing={1.5}>
      <Typography variant="body2" sx={{ fontWeight: 600 }}>
        {t('assignments.new')}
      </Typography>
      {error && (
        <Alert severity="error" onClose={() => setError(null)}>
          {error}
        </Alert>
      )}
      <MemberPicker label={t('assignments.assignee')} value={assigneeId} onChange={setAssigneeId} teamId={task.teamId} />
      <DatePickerLocalization>
        <DateTimePicker
          label={t('assignments.dueAt')}
          timezone={zone}
          value={due ? dayjs(due) : null}
          onChange={(moment) => setDue(moment?.isValid() ? moment.utc().toISOString() : null)}
          slotProps={{ field: { clearable: true } }}
        />
      </DatePickerLocalization>
      <TextField
        multiline
        minRows={2}
        label={t('assignments.comment')}
        placeholder={t('assignments.commentPlaceholder')}
        value={comment}
        onChange={(event) => setComment(event.target.value)}
      />
      <Button
        variant="contained"
        sx={{ alignSelf: 'flex-start' }}
        disabled={!assigneeId || assignments.create.isPending}
        startIcon={assignments.create.isPending ? <CircularProgress size={16} /> : undefined}
        onClick={() => void create()}
      >
        {t('assignments.assign')}
      </Button>
      {assignments.query.isLoading ? (
        <CircularProgress size={20} />
      ) : list.length === 0 ? (
        <EmptyState dense title={t('assignments.empty')} description={t('assignments.emptyDescription')} />
      ) : (
        list.map((assignment) => (
          <AssignmentCard
            key={assignment.publicId}
            assignment={assignment}
            onMove={(to) => setMoving({ assignment, to })}
            onDelete={() => askToRemove(assignment)}
          />
        ))
      )}
      {moving && (
        <MoveDialog
          key={`${moving.assignment.publicId}:${moving.to}`}
          to={moving.to}
          initialComment={kept.current.get(moving.assignment.publicId, moving.to)}
          busy={assignments.move.isPending}
          onConfirm={(typed) => void move(typed)}
          onClose={() => setMoving(null)}
        />
      )}
      <ConfirmDialog
        open={deleting !== null}
        title={t('assignments.delete')}
        message={t('assignments.deleteLosesHistory')}
        color="error"
        confirmLabel={t('common.delete')}
        onClose={() => setDeleting(null)}
        onConfirm={() => (deleting ? remove(deleting) : undefined)}
      />
    </Stack>
  );
}
