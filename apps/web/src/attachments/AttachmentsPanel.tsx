import Alert from '@mui/material/Alert';
import Box from '@mui/material/Box';
import Stack from '@mui/material/Stack';
import Typography from '@mui/material/Typography';
import { alpha, useTheme } from '@mui/material/styles';
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { Attachment, Disposition } from '../notes/notesApi';
import { AttachButton } from './AttachButton';
import { AttachmentGallery } from './AttachmentGallery';
import { PendingFiles } from './PendingFiles';
import { useFileDrop } from './useFileDrop';
import type { usePendingFiles } from './usePendingFiles';

export interface AttachmentsPanelProps {
  label: string;
  pending: ReturnType<typeof usePendingFiles>;
  existing: readonly Attachment[];
  resolve(attachment: Attachment, disposition?: Disposition): Promise<string>;
  onRemove?(attachment: Attachment): void;
  /** Controls after the attach button (recording). */
  extra?: ReactNode;
  renderAudio?(attachment: Attachment): ReactNode;
  maxGalleryHeight?: number;
  disabled?: boolean;
}

/** A record's files: those stored, those waiting to be sent, and the ways to add more (picker or drop). */
export function AttachmentsPanel({ label, pending, existing, resolve, onRemove, extra, renderAudio, maxGalleryHeight, disabled = false }: AttachmentsPanelProps) {
  const { t } = useTranslation();
  const theme = useTheme();
  const drop = useFileDrop(pending.add, !disabled);
  const showGallery = existing.length > 0 || pending.files.length === 0;
  return (
    <Box {...drop.handlers} sx={{ p: 1, borderRadius: 1, border: 1, borderStyle: drop.over ? 'dashed' : 'solid', borderColor: drop.over ? 'primary.main' : 'transparent', bgcolor: drop.over ? alpha(theme.palette.primary.main, 0.06) : undefined }}>
      <Stack spacing={1}>
        <Stack direction="row" spacing={1} sx={{ alignItems: 'center' }}>
          <Typography variant="subtitle2" noWrap sx={{ flex: 1 }}>
            {label}
          </Typography>
          <AttachButton onFiles={pending.add} disabled={disabled} />
          {extra}
        </Stack>
        {pending.problem && (
          <Alert severity="error" onClose={pending.dismissProblem}>
            {pending.problem}
          </Alert>
        )}
        <PendingFiles files={pending.files} onRemove={pending.remove} disabled={disabled} />
        {showGallery &&
          (existing.length === 0 ? (
            <Box sx={{ minHeight: 96, display: 'flex', alignItems: 'center', justifyContent: 'center' }}>
              <Typography variant="body2" color="text.secondary">
                {t('notes.noAttachments')}
              </Typography>
            </Box>
          ) : (
            <Box sx={maxGalleryHeight ? { maxHeight: maxGalleryHeight, overflowY: 'auto' } : undefined}>
              <AttachmentGallery attachments={existing} resolve={resolve} onDelete={onRemove} disabled={disabled} renderAudio={renderAudio} />
            </Box>
          ))}
      </Stack>
    </Box>
  );
}
