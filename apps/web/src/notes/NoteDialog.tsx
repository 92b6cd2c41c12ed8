import Alert from '@mui/material/Alert';
import Button from '@mui/material/Button';
import CircularProgress from '@mui/material/CircularProgress';
import IconButton from '@mui/material/IconButton';
import Stack from '@mui/material/Stack';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { AttachmentsPanel } from '../attachments/AttachmentsPanel';
import { uploadBatch } from '../attachments/uploadPipeline';
import { usePendingFiles } from '../attachments/usePendingFiles';
import { useUploadFailure } from '../attachments/useUploadFailure';
import { VoicePlayer } from '../attachments/VoicePlayer';
import { isQuotaExceeded, serverMessageOr } from '../core/api/errors';
import { ConfirmDialog, DialogShell } from '../core/ui';
import { AppIcon } from '../core/ui/icons';
import { isBlankRichText, plainTextToHtml } from '../work/richText/plainText';
import { RichTextEditor } from '../work/richText/RichTextEditor';
import { editableHtml } from '../work/richText/sanitize';
import type { Attachment, Note, useNotes } from './notesApi';
import { RecordingControls } from './RecordingControls';
import { useVoiceRecorder } from './useVoiceRecorder';

/** What the editor shows for a stored body; a mailed note is plain text, whatever it looks like. */
const editorBody = (note: Note) => (note.source === 'email' ? plainTextToHtml(note.body) : editableHtml(note.body));

export interface NoteDialogProps {
  /** The note to edit; null when closed. */
  note: Note | null;
  notes: ReturnType<typeof useNotes>;
  onClose(): void;
}

/** Edits a note's text and files, or deletes it. */
export function NoteDialog({ note, notes, onClose }: NoteDialogProps) {
  const { t } = useTranslation();
  const pending = usePendingFiles();
  const recorder = useVoiceRecorder(pending.addRecording);
  const failure = useUploadFailure();
  const [initial, setInitial] = useState('');
  const [body, setBody] = useState('');
  const [attachments, setAttachments] = useState<Attachment[]>([]);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [confirming, setConfirming] = useState(false);

  const { clear: clearPending } = pending;
  const { cancel: cancelRecording } = recorder;
  useEffect(() => {
    if (!note) return;
    const loaded = editorBody(note);
    setInitial(loaded);
    setBody(loaded);
    setAttachments(note.attachments);
    setError(null);
    clearPending();
    cancelRecording();
  }, [note?.publicId]);

  if (!note) return null;
  const finalizing = recorder.state !== 'idle';
  const canSave = !saving && !finalizing && (!isBlankRichText(body) || pending.files.length > 0);
  const resolve = (attachment: Attachment, disposition?: 'inline' | 'attachment') => notes.api.downloadUrl(attachment.publicId, disposition);

  const save = async () => {
    if (!canSave) return;
    setSaving(true);
    setError(null);
    try {
      // A body cleared while a file is added keeps the stored text: only the file is saved.
      if (body !== initial && !isBlankRichText(body)) await notes.update.mutateAsync({ id: note.publicId, body });
      if (pending.files.length > 0) {
        const uploaded = await uploadBatch(pending.files, notes.api.presign);
        await notes.addAttachments.mutateAsync({ id: note.publicId, attachments: uploaded });
      }
      onClose();
    } catch (caught) {
      setError(failure.show(caught));
    } finally {
      setSaving(false);
    }
  };
  const removeAttachment = async (attachment: Attachment) => {
    setError(null);
    try {
      const changed = await notes.removeAttachment.mutateAsync({ id: note.publicId, attachmentId: attachment.publicId });
      setAttachments(changed.attachments);
    } catch (caught) {
      setError(isQuotaExceeded(caught) ? t('common.error') : serverMessageOr(caught, t('common.error')));
    }
  };

  return (
    <>
      <DialogShell
        open
        onClose={onClose}
        title={t('notes.edit')}
        maxWidth="md"
        fullWidth
        busy={saving}
        contentSx={{ maxHeight: 'min(720px, 92vh)' }}
        footer={
          <>
            <Button color="error" onClick={() => setConfirming(true)} disabled={saving} sx={{ mr: 'auto' }}>
              {t('notes.delete')}
            </Button>
            <Button onClick={onClose} disabled={saving}>
              {t('common.cancel')}
            </Button>
            <Button variant="contained" onClick={() => void save()} disabled={!canSave} startIcon={saving ? <CircularProgress size={14} /> : undefined}>
              {t('notes.save')}
            </Button>
          </>
        }
      >
        <Stack spacing={2}>
          <RichTextEditor value={body} onChange={setBody} minRows={10} disabled={saving} />
          {error && (
            <Alert severity="error" onClose={() => setError(null)}>
              {error}
            </Alert>
          )}
          {recorder.micError && (
            <Alert severity="warning" onClose={recorder.dismissMicError}>
              {t('notes.errors.mic')}
            </Alert>
          )}
          <AttachmentsPanel
            label={t('notes.attachments')}
            pending={pending}
            existing={attachments}
            resolve={resolve}
            onRemove={(attachment) => void removeAttachment(attachment)}
            disabled={saving}
            maxGalleryHeight={250}
            extra={<RecordingControls recorder={recorder} disabled={saving} />}
            renderAudio={(attachment) => (
              <VoicePlayer
                name={attachment.filename}
                resolve={() => resolve(attachment)}
                compact
                actions={
                  <IconButton size="small" aria-label={`${t('common.delete')}: ${attachment.filename}`} onClick={() => void removeAttachment(attachment)} disabled={saving}>
                    <AppIcon name="action.delete" fontSize="small" />
                  </IconButton>
                }
              />
            )}
          />
        </Stack>
      </DialogShell>
      <ConfirmDialog
        open={confirming}
        title={t('notes.delete')}
        message={t('notes.deleteConfirm')}
        color="error"
        confirmLabel={t('common.delete')}
        onClose={() => setConfirming(false)}
        onConfirm={() => {
          setConfirming(false);
          notes.remove.mutate(note.publicId, { onSuccess: onClose, onError: (caught) => setError(serverMessageOr(caught, t('common.error'))) });
        }}
      />
      {failure.dialog}
    </>
  );
}
