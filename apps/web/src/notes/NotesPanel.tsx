import Alert from '@mui/material/Alert';
import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import ButtonBase from '@mui/material/ButtonBase';
import CircularProgress from '@mui/material/CircularProgress';
import Stack from '@mui/material/Stack';
import Typography from '@mui/material/Typography';
import useMediaQuery from '@mui/material/useMediaQuery';
import { alpha, useTheme } from '@mui/material/styles';
import { useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { AttachButton } from '../attachments/AttachButton';
import { PendingFiles } from '../attachments/PendingFiles';
import { uploadBatch } from '../attachments/uploadPipeline';
import { useFileDrop } from '../attachments/useFileDrop';
import { usePendingFiles } from '../attachments/usePendingFiles';
import { useUploadFailure } from '../attachments/useUploadFailure';
import { EmptyState } from '../core/ui';
import { AppIcon } from '../core/ui/icons';
import { useMemberDirectory } from '../org/members/directory';
import { isBlankRichText } from '../work/richText/plainText';
import { RichTextEditor } from '../work/richText/RichTextEditor';
import { NoteCard } from './NoteCard';
import { NoteDialog } from './NoteDialog';
import { useNotes, type Note, type NoteOwnerKind } from './notesApi';
import { RecordingControls } from './RecordingControls';
import { useVoiceRecorder } from './useVoiceRecorder';

export interface NotesPanelProps {
  ownerKind: NoteOwnerKind;
  ownerId: string;
  /** The owner shows all its files elsewhere (the task's notes dialog). */
  hideAttachments?: boolean;
}

/** An owner's notes with a composer for text, files and voice notes. */
export function NotesPanel({ ownerKind, ownerId, hideAttachments = false }: NotesPanelProps) {
  const { t } = useTranslation();
  const theme = useTheme();
  const narrow = useMediaQuery(theme.breakpoints.down('sm'));
  const notes = useNotes(ownerKind, ownerId);
  const directory = useMemberDirectory();
  const pending = usePendingFiles();
  const recorder = useVoiceRecorder(pending.addRecording);
  const failure = useUploadFailure();
  const [composing, setComposing] = useState(false);
  const [body, setBody] = useState('');
  const [sending, setSending] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [editing, setEditing] = useState<Note | null>(null);
  const busy = sending || recorder.state !== 'idle';
  const drop = useFileDrop(pending.add, composing && !busy);
  const pictures = useMemo(() => new Map((directory.data ?? []).map((member) => [member.publicId, member.avatarUrl ?? null])), [directory.data]);

  const { cancel: cancelRecording } = recorder;
  const { clear: clearPending } = pending;
  // Another owner starts from an empty composer.
  useEffect(() => {
    setComposing(false);
    setBody('');
    setError(null);
    clearPending();
    cancelRecording();
  }, [ownerKind, ownerId, clearPending, cancelRecording]);

  const canSend = !busy && (!isBlankRichText(body) || pending.files.length > 0);
  const send = async () => {
    if (!canSend) return;
    setSending(true);
    setError(null);
    try {
      const attachments = await uploadBatch(pending.files, notes.api.presign);
      await notes.create.mutateAsync({ body: isBlankRichText(body) ? '' : body, attachments });
      setBody('');
      pending.clear();
    } catch (caught) {
      setError(failure.show(caught));
    } finally {
      setSending(false);
    }
  };
  const collapse = () => {
    setComposing(false);
    setBody('');
    setError(null);
    pending.clear();
    recorder.cancel();
  };

  const composer = composing ? (
    <Box
      {...drop.handlers}
      onKeyDown={(event) => {
        if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
          event.preventDefault();
          void send();
        } else if (event.key === 'Escape' && recorder.state !== 'recording') {
          event.stopPropagation();
          collapse();
        }
      }}
      sx={{ p: 1.5, border: 1, borderRadius: 1, borderStyle: drop.over ? 'dashed' : 'solid', borderColor: drop.over ? 'primary.main' : 'divider', bgcolor: drop.over ? alpha(theme.palette.primary.main, 0.06) : undefined }}
    >
      <Stack spacing={1}>
        <RichTextEditor value={body} onChange={setBody} placeholder={t('notes.placeholder')} minRows={4} autoFocus disabled={sending} />
        {drop.over && (
          <Typography variant="caption" color="primary">
            {t('notes.dropHere')}
          </Typography>
        )}
        <PendingFiles files={pending.files} onRemove={pending.remove} disabled={sending} />
        {recorder.micError && (
          <Alert severity="warning" onClose={recorder.dismissMicError}>
            {t('notes.errors.mic')}
          </Alert>
        )}
        {(pending.problem ?? error) && (
          <Alert
            severity="error"
            onClose={() => {
              pending.dismissProblem();
              setError(null);
            }}
          >
            {pending.problem ?? error}
          </Alert>
        )}
        <Stack direction="row" spacing={1} sx={{ alignItems: 'center', flexWrap: 'wrap', rowGap: 1 }}>
          <AttachButton onFiles={pending.add} disabled={busy} />
          <RecordingControls recorder={recorder} disabled={sending} />
          <Box sx={{ flex: 1 }} />
          {!narrow && (
            <Typography variant="caption" color="text.secondary">
              {t('notes.sendHint')}
            </Typography>
          )}
          <Button size="small" onClick={collapse} disabled={sending}>
            {t('common.cancel')}
          </Button>
          <Button size="small" variant="contained" disabled={!canSend} onClick={() => void send()} startIcon={sending ? <CircularProgress size={14} /> : <AppIcon name="action.send" />}>
            {t('notes.send')}
          </Button>
        </Stack>
      </Stack>
    </Box>
  ) : (
    <ButtonBase
      onClick={() => setComposing(true)}
      sx={{ width: '100%', justifyContent: 'flex-start', gap: 1, p: 1.5, border: 1, borderStyle: 'dashed', borderColor: 'divider', borderRadius: 1, color: 'text.secondary', '&.Mui-focusVisible': { outline: 2, outlineColor: 'primary.main' } }}
    >
      <AppIcon name="action.add" fontSize="small" />
      {t('notes.new')}
    </ButtonBase>
  );

  let list;
  if (notes.notes.isPending) list = <CircularProgress size={24} aria-label={t('common.loading')} />;
  else if (notes.notes.isError)
    list = (
      <Alert severity="error" action={<Button onClick={() => void notes.notes.refetch()}>{t('common.retry')}</Button>}>
        {t('common.error')}
      </Alert>
    );
  else if (notes.notes.data.length === 0) list = <EmptyState dense icon={<AppIcon name="action.note" />} title={t('notes.empty')} />;
  else
    list = (
      <Stack spacing={1}>
        {notes.notes.data.map((note) => (
          <NoteCard key={note.publicId} note={note} api={notes.api} avatarUrl={note.authorPublicId ? pictures.get(note.authorPublicId) : null} hideAttachments={hideAttachments} onOpen={setEditing} />
        ))}
      </Stack>
    );

  return (
    <Stack spacing={1.5} data-testid="notes-panel">
      {composer}
      {list}
      <NoteDialog note={editing} notes={notes} onClose={() => setEditing(null)} />
      {failure.dialog}
    </Stack>
  );
}
