import Button from '@mui/material/Button';
import Popover from '@mui/material/Popover';
import Stack from '@mui/material/Stack';
import Typography from '@mui/material/Typography';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { AttachmentGallery } from '../attachments/AttachmentGallery';
import type { ChecklistItem } from '../work/records';
import { RichTextView } from '../work/richText';
import { checklistFilesApi } from './checklistFiles';

export interface DocumentationPopoverProps {
  taskId: string;
  item: ChecklistItem;
  anchor: HTMLElement;
  onDocument(): void;
  onClose(): void;
}

/** What documents an item, read: its comment and its files, with the way to change them. */
export function DocumentationPopover({ taskId, item, anchor, onDocument, onClose }: DocumentationPopoverProps) {
  const { t } = useTranslation();
  const api = useMemo(() => checklistFilesApi(taskId, item.publicId), [taskId, item.publicId]);
  return (
    <Popover
      open
      anchorEl={anchor}
      onClose={onClose}
      anchorOrigin={{ vertical: 'bottom', horizontal: 'right' }}
      transformOrigin={{ vertical: 'top', horizontal: 'right' }}
      slotProps={{ paper: { sx: { width: 320, maxWidth: '90vw', maxHeight: 380, overflowY: 'auto', p: 1.5 } } }}
    >
      <Stack spacing={1} aria-label={t('tasks.viewNotes')}>
        <Typography variant="subtitle2">{item.title}</Typography>
        {item.comment && <RichTextView value={item.comment} color="text.secondary" />}
        <AttachmentGallery attachments={item.attachments} resolve={(attachment, disposition) => api.downloadUrl(attachment.publicId, disposition)} />
        <Button size="small" onClick={onDocument} sx={{ alignSelf: 'flex-start' }}>
          {t('tasks.documentItem')}
        </Button>
      </Stack>
    </Popover>
  );
}
