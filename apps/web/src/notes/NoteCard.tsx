import Avatar from '@mui/material/Avatar';
import Box from '@mui/material/Box';
import Chip from '@mui/material/Chip';
import Stack from '@mui/material/Stack';
import Typography from '@mui/material/Typography';
import { alpha, useTheme } from '@mui/material/styles';
import { useTranslation } from 'react-i18next';
import { AttachmentGallery } from '../attachments/AttachmentGallery';
import { VoicePlayer } from '../attachments/VoicePlayer';
import { useDisplayTimeZone, useFormatters } from '../core/i18n/hooks';
import { avatarInitials } from '../core/ui/avatar';
import { AppIcon } from '../core/ui/icons';
import { RichTextView } from '../work/richText/RichTextView';
import { authorColour } from './authorColour';
import type { Note, NotesApi } from './notesApi';

export interface NoteCardProps {
  note: Note;
  api: NotesApi;
  /** The author's picture from the directory, when there is one. */
  avatarUrl?: string | null;
  hideAttachments?: boolean;
  onOpen(note: Note): void;
}

/** One note: who wrote it and when, its text, and its files; a click opens it for editing. */
export function NoteCard({ note, api, avatarUrl, hideAttachments = false, onOpen }: NoteCardProps) {
  const { t } = useTranslation();
  const theme = useTheme();
  const formatters = useFormatters();
  const zone = useDisplayTimeZone();
  const colour = authorColour(note.authorName);
  const main = theme.palette[colour].main;
  const author = note.authorName ?? t('notes.system');
  return (
    <Box
      role="button"
      tabIndex={0}
      aria-label={`${t('notes.edit')}: ${author}`}
      data-testid="note-card"
      onClick={() => onOpen(note)}
      onKeyDown={(event) => {
        if (event.target === event.currentTarget && (event.key === 'Enter' || event.key === ' ')) {
          event.preventDefault();
          onOpen(note);
        }
      }}
      sx={{ borderLeft: 3, borderColor: main, pl: 1.5, py: 1, pr: 1, borderRadius: 1, cursor: 'pointer', bgcolor: 'background.paper', '&:hover': { bgcolor: 'action.hover' }, '&:focus-visible': { outline: 2, outlineColor: 'primary.main' } }}
    >
      <Stack direction="row" spacing={1} sx={{ alignItems: 'center', mb: 0.5 }}>
        <Avatar src={avatarUrl ?? undefined} sx={{ width: 28, height: 28, fontSize: 12, bgcolor: alpha(main, 0.16), color: main }}>
          {note.authorName ? avatarInitials(note.authorName) : <AppIcon name="notification.bell" sx={{ fontSize: 16 }} />}
        </Avatar>
        <Typography variant="subtitle2">{author}</Typography>
        <Typography variant="caption" color="text.secondary">
          {formatters.dateTime(note.createdAt, zone, true)}
        </Typography>
        {note.source === 'email' && <Chip size="small" variant="outlined" label={t('notes.viaEmail')} />}
      </Stack>
      {note.body && <RichTextView value={note.body} />}
      {!hideAttachments && note.attachments.length > 0 && (
        // Opening a file must not open the note as well.
        <Box sx={{ mt: 1 }} onClick={(event) => event.stopPropagation()} onKeyDown={(event) => event.stopPropagation()}>
          <AttachmentGallery
            attachments={note.attachments}
            resolve={(attachment, disposition) => api.downloadUrl(attachment.publicId, disposition)}
            renderAudio={(attachment) => (
              <Box sx={{ bgcolor: alpha(main, 0.08), borderRadius: 1, px: 0.5 }}>
                <VoicePlayer name={attachment.filename} resolve={() => api.downloadUrl(attachment.publicId)} compact />
              </Box>
            )}
          />
        </Box>
      )}
    </Box>
  );
}
