import Button from '@mui/material/Button';
import CircularProgress from '@mui/material/CircularProgress';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { SettingsSectionProps } from '../../core/settings/sections';
import { PdfPreviewDialog } from '../../core/ui';
import { AppIcon } from '../../core/ui/icons';
import { paymentsApi, type Receipt } from './paymentsApi';
import { printDocument } from './printDocument';
import { receiptFileName, transactionId } from './receiptRules';

/** Which receipt the viewer shows: its id, the history's row when opened from it, and whether to print. */
export interface ReceiptView {
  publicId: string;
  row?: Receipt;
  print?: boolean;
}

interface ReceiptViewerProps extends SettingsSectionProps {
  view: ReceiptView | null;
  /** Super administrators may mark a pending receipt paid. */
  recorder: boolean;
  onClose(): void;
  onMarkedPaid(): void;
}

interface Loaded {
  publicId: string;
  url: string | null;
  record: Receipt | null;
  error: boolean;
}

/** A receipt's document as the service renders it, with printing and, for recorders, marking it paid. */
export function ReceiptViewer({ view, recorder, onClose, onMarkedPaid, notify }: ReceiptViewerProps) {
  const { t } = useTranslation();
  const [fetched, setFetched] = useState<Loaded | null>(null);
  const [marking, setMarking] = useState(false);
  const publicId = view?.publicId ?? null;
  const print = Boolean(view?.print);
  // What an earlier opening fetched is never shown for this one.
  const loaded = fetched && fetched.publicId === publicId ? fetched : null;

  // Every opening fetches the document and the record together; the record only improves the
  // title and the actions, so its failure is not shown.
  useEffect(() => {
    if (!publicId) return;
    let current = true;
    let url: string | null = null;
    let stopPrinting: (() => void) | null = null;
    const record = paymentsApi.receipt(publicId).catch(() => null);
    void paymentsApi.document(publicId).then(
      async (blob) => {
        const answer = await record;
        if (!current) return;
        url = URL.createObjectURL(blob);
        setFetched({ publicId, url, record: answer, error: false });
        if (print) stopPrinting = printDocument(url);
      },
      async () => {
        const answer = await record;
        if (current) setFetched({ publicId, url: null, record: answer, error: true });
      },
    );
    return () => {
      current = false;
      stopPrinting?.();
      if (url) URL.revokeObjectURL(url);
      setFetched(null);
    };
  }, [publicId, print]);

  const record = loaded?.record ?? null;
  const number = record?.number ?? view?.row?.number ?? null;
  const status = record?.status ?? view?.row?.status;
  const title = number ? t('settings.payments.receiptTitle', { number: transactionId(number) }) : t('settings.payments.title');

  const markPaid = async () => {
    if (!publicId || marking) return;
    setMarking(true);
    try {
      const changes = await paymentsApi.markPaid(publicId);
      setFetched((before) => {
        const shown = before?.record ?? view?.row;
        return before && shown ? { ...before, record: { ...shown, ...changes } } : before;
      });
      onMarkedPaid();
    } catch {
      notify('error', t('settings.payments.errors.markPaid'));
    } finally {
      setMarking(false);
    }
  };

  return (
    <PdfPreviewDialog
      open={view !== null}
      onClose={onClose}
      title={title}
      icon={<AppIcon name="action.pdf" fontSize="small" />}
      url={loaded?.url ?? null}
      loading={view !== null && loaded === null}
      loadingText={t('common.loading')}
      error={loaded?.error ? t('settings.payments.errors.preview') : null}
      actions={
        <>
          {recorder && loaded && status === 'pending' && (
            <Button
              variant="outlined"
              color="success"
              size="small"
              onClick={() => void markPaid()}
              disabled={marking}
              startIcon={marking ? <CircularProgress size={14} color="inherit" /> : undefined}
            >
              {t('settings.payments.markPaid')}
            </Button>
          )}
          {loaded?.url && (
            <Button size="small" component="a" href={loaded.url} download={receiptFileName(number, publicId)}>
              {t('settings.payments.actions.download')}
            </Button>
          )}
        </>
      }
    />
  );
}
