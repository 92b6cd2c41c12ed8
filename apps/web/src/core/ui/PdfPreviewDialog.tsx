import { useEffect, useState, type ReactNode } from 'react';
import Box from '@mui/material/Box';
import CircularProgress from '@mui/material/CircularProgress';
import IconButton from '@mui/material/IconButton';
import Tooltip from '@mui/material/Tooltip';
import Typography from '@mui/material/Typography';
import { useTranslation } from 'react-i18next';
import { DialogShell } from './DialogShell';
import { AppIcon } from './icons';

export interface PdfPreviewDialogProps {
  open: boolean;
  onClose: () => void;
  title: string;
  icon?: ReactNode;
  /** Extra buttons in the title bar. */
  actions?: ReactNode;
  /** The document's address. */
  url?: string | null;
  /** The caller is still producing the document. */
  loading?: boolean;
  loadingText?: string;
  /** The caller's failure message. */
  error?: string | null;
  /** The address is a temporary one the caller made: release it when the dialog closes or the address changes. */
  revokeUrl?: boolean;
}

/** Shows a PDF in the web view's own viewer, which offers saving and printing. */
export function PdfPreviewDialog({
  open,
  onClose,
  title,
  icon,
  actions,
  url,
  loading = false,
  loadingText,
  error,
  revokeUrl = false,
}: PdfPreviewDialogProps) {
  const { t } = useTranslation();
  const [fullScreen, setFullScreen] = useState(false);

  useEffect(() => {
    if (!open) setFullScreen(false);
  }, [open]);

  useEffect(() => {
    if (!open || !url || !revokeUrl) return;
    return () => URL.revokeObjectURL(url);
  }, [open, url, revokeUrl]);

  const fullScreenLabel = fullScreen ? t('common.exitFullscreen') : t('common.fullscreen');
  return (
    <DialogShell
      open={open}
      onClose={onClose}
      maxWidth="lg"
      fullScreen={fullScreen}
      title={
        <Box component="span" sx={{ display: 'inline-flex', alignItems: 'center', gap: 1 }}>
          {icon}
          {title}
        </Box>
      }
      titleActions={
        <>
          {actions}
          <Tooltip title={fullScreenLabel}>
            <IconButton aria-label={fullScreenLabel} onClick={() => setFullScreen((value) => !value)}>
              <AppIcon name={fullScreen ? 'action.fullscreenExit' : 'action.fullscreen'} fontSize="small" />
            </IconButton>
          </Tooltip>
        </>
      }
      contentSx={{ p: 0, display: 'flex', flexDirection: 'column' }}
    >
      <Box
        sx={{
          height: fullScreen ? '100%' : '72vh',
          flex: fullScreen ? 1 : undefined,
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
        }}
      >
        {loading ? (
          <Box role="status" sx={{ display: 'flex', flexDirection: 'column', alignItems: 'center', gap: 1.5 }}>
            <CircularProgress size={32} />
            {loadingText && <Typography color="text.secondary">{loadingText}</Typography>}
          </Box>
        ) : error ? (
          <Typography role="alert" color="error" sx={{ px: 3, textAlign: 'center' }}>
            {error}
          </Typography>
        ) : (
          url && <Box component="iframe" src={url} title={title} sx={{ border: 0, width: '100%', height: '100%' }} />
        )}
      </Box>
    </DialogShell>
  );
}
