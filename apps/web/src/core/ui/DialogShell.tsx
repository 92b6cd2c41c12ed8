import { useId, type FormEvent, type ReactNode } from 'react';
import Box from '@mui/material/Box';
import Dialog, { type DialogProps } from '@mui/material/Dialog';
import DialogActions from '@mui/material/DialogActions';
import DialogContent from '@mui/material/DialogContent';
import IconButton from '@mui/material/IconButton';
import Typography from '@mui/material/Typography';
import useMediaQuery from '@mui/material/useMediaQuery';
import { useTheme, type SxProps, type Theme } from '@mui/material/styles';
import { useTranslation } from 'react-i18next';
import { useDialogDrag } from './dialog-drag';
import { useDialogStackEntry } from './dialog-stack';
import { AppIcon } from './icons';

export interface DialogShellProps {
  open: boolean;
  onClose: () => void;
  title?: ReactNode;
  /** Extra buttons in the title bar, before the close button. */
  titleActions?: ReactNode;
  hideCloseButton?: boolean;
  subHeader?: ReactNode;
  children?: ReactNode;
  /** The action buttons. */
  footer?: ReactNode;
  /** Makes the dialog a form: Enter in a field or a submit button calls it. */
  onSubmit?: () => void;
  /** While busy the dialog cannot be closed. */
  busy?: boolean;
  maxWidth?: DialogProps['maxWidth'];
  fullWidth?: boolean;
  fullScreen?: boolean;
  /** Set false for dialogs that must stay put. */
  draggable?: boolean;
  role?: 'dialog' | 'alertdialog';
  /** Id of the element that describes the dialog, for assistive technology. */
  describedBy?: string;
  contentSx?: SxProps<Theme>;
}

/** The frame of every dialog: title bar, optional sub-header, content and footer. */
export function DialogShell({
  open,
  onClose,
  title,
  titleActions,
  hideCloseButton = false,
  subHeader,
  children,
  footer,
  onSubmit,
  busy = false,
  maxWidth = 'sm',
  fullWidth = true,
  fullScreen = false,
  draggable = true,
  role = 'dialog',
  describedBy,
  contentSx,
}: DialogShellProps) {
  const { t } = useTranslation();
  const theme = useTheme();
  const titleId = useId();
  const isTop = useDialogStackEntry(open);
  const precisePointer = useMediaQuery('(pointer: fine)');
  const wideWindow = useMediaQuery(theme.breakpoints.up('md'));
  const canDrag = draggable && !fullScreen && Boolean(title) && isTop && precisePointer && wideWindow;
  const { offset, dragging, onPointerDown } = useDialogDrag(canDrag, open);

  const close = () => {
    if (!busy) onClose();
  };
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!busy) onSubmit?.();
  };

  const body = (
    <>
      {title && (
        <Box
          onPointerDown={onPointerDown}
          data-drag-handle={canDrag || undefined}
          sx={{
            display: 'flex',
            alignItems: 'center',
            gap: 1,
            px: 2.5,
            pt: 2,
            pb: 1.5,
            cursor: canDrag ? (dragging ? 'grabbing' : 'grab') : undefined,
            userSelect: dragging ? 'none' : undefined,
            touchAction: canDrag ? 'none' : undefined,
          }}
        >
          {canDrag && <AppIcon name="action.drag" fontSize="small" sx={{ color: 'text.disabled', ml: -1 }} />}
          <Typography id={titleId} component="h2" variant="h6" sx={{ flex: 1, minWidth: 0 }}>
            {title}
          </Typography>
          {titleActions}
          {!hideCloseButton && (
            <IconButton aria-label={t('common.close')} onClick={close} disabled={busy} edge="end">
              <AppIcon name="action.close" fontSize="small" />
            </IconButton>
          )}
        </Box>
      )}
      {subHeader && <Box sx={{ px: 2.5, pb: 1.5 }}>{subHeader}</Box>}
      <DialogContent sx={contentSx}>{children}</DialogContent>
      {footer && <DialogActions sx={{ px: 2.5, pb: 2 }}>{footer}</DialogActions>}
    </>
  );

  return (
    <Dialog
      open={open}
      onClose={close}
      maxWidth={maxWidth}
      fullWidth={fullWidth}
      fullScreen={fullScreen}
      aria-labelledby={title ? titleId : undefined}
      aria-describedby={describedBy}
      slotProps={{
        paper: {
          role,
          style: offset.x || offset.y ? { transform: `translate(${offset.x}px, ${offset.y}px)` } : undefined,
        },
      }}
    >
      {onSubmit ? (
        <Box component="form" onSubmit={submit} sx={{ display: 'flex', flexDirection: 'column', minHeight: 0, flex: '1 1 auto' }}>
          {body}
        </Box>
      ) : (
        body
      )}
    </Dialog>
  );
}
