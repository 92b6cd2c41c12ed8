import { useEffect, useId, useRef, useState, type ReactNode } from 'react';
import Button from '@mui/material/Button';
import CircularProgress from '@mui/material/CircularProgress';
import Typography from '@mui/material/Typography';
import { useTranslation } from 'react-i18next';
import { DialogShell } from './DialogShell';

export interface ConfirmDialogProps {
  open: boolean;
  title: ReactNode;
  message: ReactNode;
  /** Runs on confirmation; while a returned promise is pending the dialog is busy. */
  onConfirm: () => unknown;
  /** Cancel, Escape, the close button and clicks outside; the caller also closes the dialog after success. */
  onClose: () => void;
  confirmLabel?: string;
  cancelLabel?: string;
  color?: 'primary' | 'error' | 'warning';
  /** The caller's own request is running. */
  busy?: boolean;
}

function isPromise(value: unknown): value is PromiseLike<unknown> {
  return typeof (value as PromiseLike<unknown> | null)?.then === 'function';
}

/**
 * Asks before a destructive or irreversible action. It never closes itself:
 * after a failure it stays open with its buttons enabled again, and the caller
 * reports the failure. Focus starts on the safe choice for destructive
 * (error-coloured) actions and on the confirm button otherwise, so Enter does
 * what the dialog suggests and Escape cancels.
 */
export function ConfirmDialog({
  open,
  title,
  message,
  onConfirm,
  onClose,
  confirmLabel,
  cancelLabel,
  color = 'primary',
  busy = false,
}: ConfirmDialogProps) {
  const { t } = useTranslation();
  const messageId = useId();
  const [running, setRunning] = useState(false);
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);
  const isBusy = busy || running;

  const confirm = () => {
    if (isBusy) return;
    const result = onConfirm();
    if (!isPromise(result)) return;
    setRunning(true);
    // The caller shows its own error; here a failure only ends the busy state.
    Promise.resolve(result)
      .catch(() => undefined)
      .finally(() => {
        if (mounted.current) setRunning(false);
      });
  };

  const focusCancel = color === 'error';
  return (
    <DialogShell
      open={open}
      onClose={onClose}
      title={title}
      busy={isBusy}
      maxWidth="xs"
      role="alertdialog"
      describedBy={messageId}
      onSubmit={confirm}
      footer={
        <>
          <Button onClick={onClose} disabled={isBusy} autoFocus={focusCancel} color="inherit">
            {cancelLabel ?? t('common.cancel')}
          </Button>
          <Button
            type="submit"
            variant="contained"
            color={color}
            disabled={isBusy}
            autoFocus={!focusCancel}
            startIcon={isBusy ? <CircularProgress size={16} color="inherit" /> : undefined}
          >
            {confirmLabel ?? t('common.confirm')}
          </Button>
        </>
      }
    >
      <Typography id={messageId} variant="body1" color="text.secondary">
        {message}
      </Typography>
    </DialogShell>
  );
}
