import Alert from '@mui/material/Alert';
import Box from '@mui/material/Box';
import CircularProgress from '@mui/material/CircularProgress';
import IconButton from '@mui/material/IconButton';
import Stack from '@mui/material/Stack';
import Typography from '@mui/material/Typography';
import { useDeferredValue, useEffect, useMemo, useRef, useState, type KeyboardEvent, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { PdfPreviewDialog } from '../core/ui';
import { AppIcon } from '../core/ui/icons';
import type { Attachment, Disposition } from '../notes/notesApi';
import { startDownload } from './download';
import { displayKind, formatBytes } from './fileRules';
import { ImageViewer } from './ImageViewer';

export interface AttachmentGalleryProps {
  attachments: readonly Attachment[];
  /** A short-lived address of a stored file. */
  resolve(attachment: Attachment, disposition?: Disposition): Promise<string>;
  onDelete?(attachment: Attachment): void;
  /** The owner is saving: files cannot be opened or removed meanwhile. */
  disabled?: boolean;
  /** Plays audio in place of its row (the voice player). */
  renderAudio?(attachment: Attachment): ReactNode;
  showEmpty?: boolean;
}

const KIND_ORDER = { image: 0, pdf: 1, document: 2, audio: 3 } as const;
/** Tiles drawn with the card itself; the rest follow in a render that yields to the page. */
const FIRST_TILES = 8;

const activate = (action: () => void) => (event: KeyboardEvent) => {
  if (event.key === 'Enter' || event.key === ' ') {
    event.preventDefault();
    action();
  }
};

/** A thumbnail whose address is asked for only when it comes near the view, once. */
function Thumbnail({ attachment, resolve }: { attachment: Attachment; resolve: AttachmentGalleryProps['resolve'] }) {
  const box = useRef<HTMLDivElement | null>(null);
  const [state, setState] = useState<{ url?: string; failed?: boolean }>({});
  const asked = useRef(false);
  useEffect(() => {
    const element = box.current;
    if (!element) return;
    const load = () => {
      if (asked.current) return;
      asked.current = true;
      resolve(attachment, 'inline').then(
        (url) => setState({ url }),
        () => setState({ failed: true }),
      );
    };
    if (typeof IntersectionObserver === 'undefined') {
      load();
      return;
    }
    const observer = new IntersectionObserver((entries) => {
      if (entries.some((entry) => entry.isIntersecting)) {
        load();
        observer.disconnect();
      }
    }, { rootMargin: '120px' });
    observer.observe(element);
    return () => observer.disconnect();
  }, [attachment.publicId]);
  return (
    <Box ref={box} sx={{ width: '100%', aspectRatio: '1', bgcolor: 'action.hover', display: 'flex', alignItems: 'center', justifyContent: 'center', overflow: 'hidden', borderRadius: 1 }}>
      {state.url ? (
        <Box component="img" src={state.url} alt="" onError={() => setState({ failed: true })} sx={{ width: '100%', height: '100%', objectFit: 'cover' }} />
      ) : (
        <AppIcon name="action.image" color={state.failed ? 'disabled' : 'action'} />
      )}
    </Box>
  );
}

/** Stored files: images, PDFs and documents as tiles, audio as rows; each opens, previews or downloads. */
export function AttachmentGallery({ attachments: given, resolve, onDelete, disabled = false, renderAudio, showEmpty = false }: AttachmentGalleryProps) {
  const { t } = useTranslation();
  // A note arriving with twenty files would otherwise be one long task of the page's thread.
  const ordered = useMemo(() => [...given].sort((a, b) => KIND_ORDER[displayKind(a.contentType)] - KIND_ORDER[displayKind(b.contentType)]), [given]);
  const sorted = useDeferredValue(ordered, ordered.length > FIRST_TILES ? ordered.slice(0, FIRST_TILES) : ordered);
  const [failed, setFailed] = useState(false);
  const [busy, setBusy] = useState<string | null>(null);
  const [viewing, setViewing] = useState<Attachment | null>(null);
  const [pdf, setPdf] = useState<{ attachment: Attachment; url?: string; error?: boolean } | null>(null);
  const tiles = sorted.filter((attachment) => displayKind(attachment.contentType) !== 'audio');
  const audio = sorted.filter((attachment) => displayKind(attachment.contentType) === 'audio');

  const download = async (attachment: Attachment) => {
    setBusy(attachment.publicId);
    try {
      startDownload(await resolve(attachment, 'attachment'));
    } catch {
      setFailed(true);
    } finally {
      setBusy(null);
    }
  };
  const openPdf = (attachment: Attachment) => {
    setPdf({ attachment });
    resolve(attachment, 'inline').then(
      (url) => setPdf((current) => (current?.attachment.publicId === attachment.publicId ? { attachment, url } : current)),
      () => setPdf((current) => (current?.attachment.publicId === attachment.publicId ? { attachment, error: true } : current)),
    );
  };
  const open = async (attachment: Attachment) => {
    const kind = displayKind(attachment.contentType);
    if (kind === 'image') {
      if (!disabled) {
        setViewing(attachment);
        return;
      }
      // While the owner saves, the picture opens on its own, without a way back into this page.
      try {
        window.open(await resolve(attachment, 'inline'), '_blank', 'noopener');
      } catch {
        setFailed(true);
      }
      return;
    }
    if (disabled) return;
    if (kind === 'pdf') openPdf(attachment);
    else await download(attachment);
  };
  const remove = (attachment: Attachment) =>
    onDelete && (
      <IconButton
        size="small"
        aria-label={`${t('common.delete')}: ${attachment.filename}`}
        disabled={disabled}
        onClick={(event) => {
          event.stopPropagation();
          onDelete(attachment);
        }}
        onKeyDown={(event) => event.stopPropagation()}
        sx={{ position: 'absolute', top: 2, right: 2, bgcolor: 'background.paper', '&:hover': { bgcolor: 'background.paper' } }}
      >
        <AppIcon name="rich.clear" sx={{ fontSize: 14 }} />
      </IconButton>
    );

  if (given.length === 0) {
    return showEmpty ? <Typography variant="body2" color="text.secondary">{t('notes.noAttachments')}</Typography> : null;
  }
  return (
    <Stack spacing={1}>
      {failed && (
        <Alert severity="error" onClose={() => setFailed(false)}>
          {t('common.error')}
        </Alert>
      )}
      {tiles.length > 0 && (
        <Box sx={{ display: 'grid', gridTemplateColumns: 'repeat(auto-fill, minmax(120px, 1fr))', gap: 1 }}>
          {tiles.map((attachment) => {
            const kind = displayKind(attachment.contentType);
            const inert = disabled && kind !== 'image';
            return (
              <Box
                key={attachment.publicId}
                role="button"
                tabIndex={inert ? -1 : 0}
                aria-disabled={inert || undefined}
                aria-label={`${attachment.filename} · ${t(kind === 'document' ? 'notes.download' : 'notes.openAttachment')}`}
                onClick={() => void open(attachment)}
                onKeyDown={activate(() => void open(attachment))}
                sx={{ position: 'relative', p: 0.5, border: 1, borderColor: 'divider', borderRadius: 1, cursor: inert ? 'default' : 'pointer', opacity: inert ? 0.5 : 1, '&:focus-visible': { outline: 2, outlineColor: 'primary.main' } }}
              >
                {kind === 'image' ? (
                  <Thumbnail attachment={attachment} resolve={resolve} />
                ) : (
                  <Stack spacing={0.5} sx={{ alignItems: 'center', py: 1 }}>
                    {busy === attachment.publicId ? <CircularProgress size={28} /> : <AppIcon name={kind === 'pdf' ? 'action.pdf' : 'action.file'} sx={{ fontSize: 32 }} />}
                  </Stack>
                )}
                <Typography variant="caption" noWrap component="div">
                  {attachment.filename}
                </Typography>
                <Stack direction="row" sx={{ alignItems: 'center', justifyContent: 'space-between' }}>
                  <Typography variant="caption" color="text.secondary">
                    {formatBytes(attachment.sizeBytes)}
                  </Typography>
                  <AppIcon name={kind === 'document' ? 'action.download' : 'action.expand'} sx={{ fontSize: 14, color: 'text.secondary' }} />
                </Stack>
                {remove(attachment)}
              </Box>
            );
          })}
        </Box>
      )}
      {audio.map((attachment) =>
        renderAudio ? (
          <Box key={attachment.publicId}>{renderAudio(attachment)}</Box>
        ) : (
          <Stack
            key={attachment.publicId}
            direction="row"
            spacing={1}
            role="button"
            tabIndex={disabled ? -1 : 0}
            aria-label={`${attachment.filename} · ${t('notes.download')}`}
            onClick={() => !disabled && void download(attachment)}
            onKeyDown={activate(() => !disabled && void download(attachment))}
            sx={{ position: 'relative', alignItems: 'center', p: 0.5, pr: onDelete ? 4 : 0.5, border: 1, borderColor: 'divider', borderRadius: 1, cursor: 'pointer', opacity: disabled ? 0.5 : 1 }}
          >
            <AppIcon name="action.audio" fontSize="small" />
            <Typography variant="body2" noWrap sx={{ flex: 1 }}>
              {attachment.filename}
            </Typography>
            <Typography variant="caption" color="text.secondary">
              {formatBytes(attachment.sizeBytes)}
            </Typography>
            <AppIcon name="action.download" fontSize="small" />
            {remove(attachment)}
          </Stack>
        ),
      )}
      <ImageViewer
        name={viewing?.filename ?? null}
        resolve={() => resolve(viewing!, 'inline')}
        onDownload={() => viewing && void download(viewing)}
        onClose={() => setViewing(null)}
      />
      <PdfPreviewDialog
        open={pdf !== null}
        onClose={() => setPdf(null)}
        title={pdf?.attachment.filename ?? ''}
        icon={<AppIcon name="action.pdf" />}
        url={pdf?.url ?? null}
        loading={pdf !== null && !pdf.url && !pdf.error}
        error={pdf?.error ? t('common.error') : null}
        actions={
          pdf && (
            <IconButton aria-label={t('notes.download')} onClick={() => void download(pdf.attachment)}>
              <AppIcon name="action.download" />
            </IconButton>
          )
        }
      />
    </Stack>
  );
}
