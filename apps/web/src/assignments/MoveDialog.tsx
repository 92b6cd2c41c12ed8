import Button from '@mui/material/Button';
import TextField from '@mui/material/TextField';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { DialogShell } from '../core/ui';
import type { AssignmentStatus } from '../work/records';

export interface MoveDialogProps {
  to: AssignmentStatus;
  /** The comment typed for this same move before it failed, if any. */
  initialComment: string;
  busy: boolean;
  onConfirm(comment: string): void;
  onClose(comment: string): void;
}

/** Confirms one move of an assignment, with an optional comment for its history. */
export function MoveDialog({ to, initialComment, busy, onConfirm, onClose }: MoveDialogProps) {
  const { t } = useTranslation();
  const [comment, setComment] = useState(initialComment);
  return (
    <DialogShell
      open
      maxWidth="xs"
      busy={busy}
      title={t(`assignments.actions.${to}`)}
      onClose={() => onClose(comment)}
      onSubmit={() => onConfirm(comment)}
      footer={
        <>
          <Button onClick={() => onClose(comment)} disabled={busy}>
            {t('common.cancel')}
          </Button>
          <Button type="submit" variant="contained" color={to === 'rejected' ? 'error' : 'primary'} disabled={busy}>
            {t('common.confirm')}
          </Button>
        </>
      }
    >
      <TextField
        autoFocus
        fullWidth
        multiline
        minRows={2}
        label={t('assignments.transitionComment')}
        value={comment}
        onChange={(event) => setComment(event.target.value)}
        sx={{ mt: 1 }}
      />
    </DialogShell>
  );
}
