import Alert from '@mui/material/Alert';
import Button from '@mui/material/Button';
import CircularProgress from '@mui/material/CircularProgress';
import Stack from '@mui/material/Stack';
import { useQueryClient } from '@tanstack/react-query';
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { DialogShell } from '../core/ui';
import { AttachmentsPanel } from '../attachments/AttachmentsPanel';
import { uploadBatch } from '../attachments/uploadPipeline';
import { usePendingFiles } from '../attachments/usePendingFiles';
import { useUploadFailure } from '../attachments/useUploadFailure';
import { checklistChanged } from '../work/checklist';
import { checklistApi } from '../work/workApi';
import type { ChecklistItem } from '../work/records';
import { isBlankRichText, RichTextEditor } from '../work/richText';
import { checklistFilesApi } from './checklistFiles';
import { saveDocumentation } from './documentationSave';

export interface DocumentationDialogProps {
  taskId: string;
  item: ChecklistItem;
  onClose(): void;
}

/**
 * The comment and files documenting an item. Removing a stored file only marks it; Save does the
 * work, and a retry after a failure picks up where the last try stopped.
 */
export function DocumentationDialog({ taskId, item, onClose }: DocumentationDialogProps) {
  const { t } = useTranslation();
  const client = useQueryClient();
  const api = useMemo(() => checklistFilesApi(taskId, item.publicId), [taskId, item.publicId]);
  const pending = usePendingFiles();
  const failure = useUploadFailure();
  const [comment, setComment] = useState(item.comment ?? '');
  const [marked, setMarked] = useState<string[]>([]);
  const [removed, setRemoved] = useState<string[]>([]);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const existing = useMemo(() => item.attachments.filter((file) => !marked.includes(file.publicId) && !removed.includes(file.publicId)), [item.attachments, marked, removed]);

  const save = async () => {
    setSaving(true);
    setError(null);
    try {
      await saveDocumentation(
        {
          remove: api.remove,
          upload: (files) => uploadBatch(files, api.presign),
          register: api.register,
          saveComment: (value) => checklistApi.update(taskId, item.publicId, { comment: value }),
        },
        { marked, files: pending.files, comment: isBlankRichText(comment) ? null : comment },
        {
          removed: (attachmentId) => {
            setMarked((current) => current.filter((id) => id !== attachmentId));
            setRemoved((current) => [...current, attachmentId]);
          },
          registered: pending.clear,
        },
      );
      onClose();
    } catch (caught) {
      const message = failure.show(caught);
      if (message) setError(message);
    } finally {
      setSaving(false);
      void checklistChanged(client, taskId);
    }
  };

  return (
    <DialogShell
      open
      onClose={onClose}
      busy={saving}
      title={t('tasks.documentItem')}
      footer={
        <>
          <Button onClick={onClose} disabled={saving}>
            {t('common.cancel')}
          </Button>
          <Button variant="contained" onClick={() => void save()} disabled={saving} startIcon={saving ? <CircularProgress size={16} /> : undefined}>
            {t('common.save')}
          </Button>
        </>
      }
    >
      <Stack spacing={2}>
        {error && <Alert severity="error">{error}</Alert>}
        <RichTextEditor value={comment} onChange={setComment} placeholder={t('tasks.itemComment')} minRows={5} autoFocus />
        <AttachmentsPanel
          label={t('tasks.evidence')}
          pending={pending}
          existing={existing}
          resolve={(attachment, disposition) => api.downloadUrl(attachment.publicId, disposition)}
          onRemove={(attachment) => setMarked((current) => [...current, attachment.publicId])}
          disabled={saving}
        />
      </Stack>
      {failure.dialog}
    </DialogShell>
  );
}
