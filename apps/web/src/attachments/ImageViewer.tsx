import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import CircularProgress from '@mui/material/CircularProgress';
import Stack from '@mui/material/Stack';
import Typography from '@mui/material/Typography';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { DialogShell } from '../core/ui';
import { AppIcon } from '../core/ui/icons';

export interface ImageViewerProps {
  name: string | null;
  /** Resolves a fresh address each time the viewer opens. */
  resolve(): Promise<string>;
  onDownload(): void;
  onClose(): void;
}

/** One image, fitted or at its own size; an answer for an image no longer shown is dropped. */
export function ImageViewer({ name, resolve, onDownload, onClose }: ImageViewerProps) {
  const { t } = useTranslation();
  const [state, setState] = useState<{ url?: string; failed?: boolean }>({});
  const [actual, setActual] = useState(false);
  const open = name !== null;
  useEffect(() => {
    if (!open) return;
    let current = true;
    setState({});
    setActual(false);
    resolve().then(
      (url) => current && setState({ url }),
      () => current && setState({ failed: true }),
    );
    return () => {
      current = false;
    };
  }, [open, name]);
  return (
    <DialogShell
      open={open}
      onClose={onClose}
      title={name ?? ''}
      maxWidth="lg"
      fullWidth
      titleActions={
        <Stack direction="row" spacing={1}>
          <Button size="small" onClick={() => setActual(!actual)} disabled={!state.url}>
            {t(actual ? 'notes.viewer.fit' : 'notes.viewer.actualSize')}
          </Button>
          <Button size="small" startIcon={<AppIcon name="action.download" />} onClick={onDownload}>
            {t('notes.download')}
          </Button>
        </Stack>
      }
      contentSx={{ height: 'min(860px, 92vh)', display: 'flex', alignItems: actual ? 'flex-start' : 'center', justifyContent: actual ? 'flex-start' : 'center', overflow: 'auto' }}
    >
      {state.failed ? (
        <Typography color="error">{t('common.error')}</Typography>
      ) : state.url ? (
        <Box
          component="img"
          src={state.url}
          alt={name ?? ''}
          onClick={() => setActual(!actual)}
          sx={actual ? { cursor: 'zoom-out' } : { maxWidth: '100%', maxHeight: '100%', objectFit: 'contain', cursor: 'zoom-in' }}
        />
      ) : (
        <Stack direction="row" spacing={1} sx={{ alignItems: 'center' }} role="status">
          <CircularProgress size={20} />
          <Typography color="text.secondary">{t('notes.viewer.loading')}</Typography>
        </Stack>
      )}
    </DialogShell>
  );
}
