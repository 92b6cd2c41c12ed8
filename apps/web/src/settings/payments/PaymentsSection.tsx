import Alert from '@mui/material/Alert';
import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import CircularProgress from '@mui/material/CircularProgress';
import IconButton from '@mui/material/IconButton';
import LinearProgress from '@mui/material/LinearProgress';
import Stack from '@mui/material/Stack';
import Table from '@mui/material/Table';
import TableBody from '@mui/material/TableBody';
import TableCell from '@mui/material/TableCell';
import TableContainer from '@mui/material/TableContainer';
import TableHead from '@mui/material/TableHead';
import TableRow from '@mui/material/TableRow';
import Tooltip from '@mui/material/Tooltip';
import Typography from '@mui/material/Typography';
import { useQuery, useQueryClient } from '@tanstack/react-query';
import { useEffect, useState, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useLocation, useSearchParams } from 'react-router';
import { startDownload } from '../../attachments/download';
import { useDisplayTimeZone, useFormatters } from '../../core/i18n/hooks';
import type { SettingsSectionProps } from '../../core/settings/sections';
import { EmptyState } from '../../core/ui';
import { AppIcon } from '../../core/ui/icons';
import { useProfile } from '../../org/profileStore';
import { roleRules } from '../../org/roleRules';
import { Pager } from '../../views/Paging';
import { SectionHeading } from '../SectionHeading';
import { formatMoney } from '../subscription/money';
import { subscriptionApi, subscriptionKeys } from '../subscription/subscriptionApi';
import { paymentsApi, receiptKeys, type Receipt } from './paymentsApi';
import { ReceiptViewer, type ReceiptView } from './ReceiptViewer';
import { RecordPaymentDialog } from './RecordPaymentDialog';
import { conceptOf, receiptFileName, totalPaid, transactionId } from './receiptRules';
import { usePaymentHistory } from './usePaymentHistory';

/** A saved file's address stays valid a moment after the click, long enough for the download to start. */
const DOWNLOAD_RELEASE_MS = 10_000;

/** The organisation's payment receipts: browse, open, download and print them; operators record payments. */
export function PaymentsSection({ notify }: SettingsSectionProps) {
  const { t } = useTranslation();
  const formatters = useFormatters();
  const zone = useDisplayTimeZone();
  const queryClient = useQueryClient();
  const location = useLocation();
  const [params, setParams] = useSearchParams();
  const recorder = useProfile((state) => roleRules.paymentRecorder(state.profile));
  const subscription = useQuery({ queryKey: subscriptionKeys.summary, queryFn: subscriptionApi.summary, enabled: recorder });
  const { history, load, reload } = usePaymentHistory();
  const [view, setView] = useState<ReceiptView | null>(null);
  const [downloading, setDownloading] = useState<string | null>(null);
  const [recording, setRecording] = useState(false);
  const linked = params.get('payment');

  // A link to one receipt (`/billing?invoice=…`) opens its viewer at once.
  useEffect(() => {
    if (linked) setView((current) => (current?.publicId === linked ? current : { publicId: linked }));
  }, [linked]);

  const closeViewer = () => {
    setView(null);
    if (params.has('payment')) {
      setParams(
        (current) => {
          const next = new URLSearchParams(current);
          next.delete('payment');
          return next;
        },
        { replace: true, state: location.state },
      );
    }
  };
  const refreshSubscription = () => queryClient.invalidateQueries({ queryKey: subscriptionKeys.all });

  const concept = (receipt: Receipt) => {
    const what = conceptOf(receipt);
    if (what.kind === 'plan') return t('settings.payments.concept.plan', { name: what.name });
    return what.kind === 'note' ? what.text : t('settings.payments.concept.recorded');
  };
  const day = (instant: string | null) => (instant ? formatters.inZone(instant, zone, 'YYYY-MM-DD') || '-' : '-');

  const download = async (event: MouseEvent, receipt: Receipt) => {
    event.stopPropagation();
    setDownloading(receipt.publicId);
    try {
      const url = URL.createObjectURL(await paymentsApi.document(receipt.publicId));
      startDownload(url, receiptFileName(receipt.number, receipt.publicId));
      window.setTimeout(() => URL.revokeObjectURL(url), DOWNLOAD_RELEASE_MS);
    } catch {
      notify('error', t('settings.payments.errors.download'));
    } finally {
      setDownloading(null);
    }
  };
  const open = (receipt: Receipt, print = false) => setView({ publicId: receipt.publicId, row: receipt, print });

  const recorded = async (receipt: Receipt) => {
    await Promise.all([refreshSubscription(), queryClient.invalidateQueries({ queryKey: receiptKeys.invoices })]);
    await load(1);
    await refreshSubscription();
    notify('success', t('settings.subscription.toasts.charged', { number: receipt.number }));
  };

  const { rows, loading, loaded, error, total, page, pageSize } = history;
  return (
    <Stack spacing={2}>
      <Stack direction="row" spacing={1} sx={{ alignItems: 'flex-start' }}>
        <Box sx={{ flex: 1 }}>
          <SectionHeading title={t('settings.payments.title')} description={t('settings.payments.description')} />
        </Box>
        <Tooltip title={t('settings.payments.refresh')}>
          <span>
            <IconButton aria-label={t('settings.payments.refresh')} onClick={() => void reload()} disabled={loading}>
              <AppIcon name="action.refresh" />
            </IconButton>
          </span>
        </Tooltip>
        {recorder && (
          <Button variant="contained" onClick={() => setRecording(true)}>
            {t('settings.payments.register')}
          </Button>
        )}
      </Stack>
      {error && (
        <Alert
          severity="error"
          action={
            <Button color="inherit" size="small" onClick={() => void reload()}>
              {t('settings.payments.retry')}
            </Button>
          }
        >
          {t('settings.payments.errors.load')}
        </Alert>
      )}
      {loading && rows.length === 0 ? (
        <CircularProgress size={24} aria-label={t('common.loading')} />
      ) : loaded && rows.length === 0 && !error ? (
        <EmptyState title={t('settings.payments.empty.title')} description={t('settings.payments.empty.description')} />
      ) : rows.length > 0 ? (
        <Box>
          <Box sx={{ height: 4 }}>{loading && <LinearProgress aria-label={t('common.loading')} />}</Box>
          <TableContainer sx={{ maxHeight: 'calc(min(640px, 85vh) - 250px)', minHeight: 200 }}>
            <Table stickyHeader size="small" sx={{ minWidth: 520 }}>
              <TableHead>
                <TableRow>
                  <TableCell>{t('settings.payments.columns.date')}</TableCell>
                  <TableCell>{t('settings.payments.columns.concept')}</TableCell>
                  <TableCell align="right">{t('settings.payments.columns.amount')}</TableCell>
                  <TableCell align="right">{t('settings.payments.columns.actions')}</TableCell>
                </TableRow>
              </TableHead>
              <TableBody>
                {rows.map((receipt) => (
                  <TableRow
                    key={receipt.publicId}
                    hover
                    tabIndex={0}
                    onClick={() => open(receipt)}
                    onKeyDown={(event) => {
                      if (event.target === event.currentTarget && (event.key === 'Enter' || event.key === ' ')) {
                        event.preventDefault();
                        open(receipt);
                      }
                    }}
                    sx={{ cursor: 'pointer' }}
                  >
                    <TableCell sx={{ whiteSpace: 'nowrap' }}>{day(receipt.issuedAt)}</TableCell>
                    <TableCell>
                      <Typography variant="body2" sx={{ fontWeight: 700 }}>
                        {concept(receipt)}
                      </Typography>
                      <Typography variant="caption" color="text.secondary">
                        {transactionId(receipt.number)} · {t(`settings.payments.status.${receipt.status}`)}
                      </Typography>
                    </TableCell>
                    <TableCell align="right" sx={{ whiteSpace: 'nowrap' }}>
                      {formatMoney(totalPaid(receipt), receipt.currency, formatters.settings.language)}
                    </TableCell>
                    <TableCell align="right" sx={{ whiteSpace: 'nowrap' }}>
                      <Tooltip title={t('settings.payments.actions.download')}>
                        <span>
                          <IconButton
                            size="small"
                            aria-label={t('settings.payments.actions.download')}
                            onClick={(event) => void download(event, receipt)}
                            onKeyDown={(event) => event.stopPropagation()}
                            disabled={downloading === receipt.publicId}
                          >
                            {downloading === receipt.publicId ? <CircularProgress size={18} /> : <AppIcon name="action.download" fontSize="small" />}
                          </IconButton>
                        </span>
                      </Tooltip>
                      <Tooltip title={t('settings.payments.actions.print')}>
                        <IconButton
                          size="small"
                          aria-label={t('settings.payments.actions.print')}
                          onClick={(event) => {
                            event.stopPropagation();
                            open(receipt, true);
                          }}
                          onKeyDown={(event) => event.stopPropagation()}
                        >
                          <AppIcon name="action.print" fontSize="small" />
                        </IconButton>
                      </Tooltip>
                    </TableCell>
                  </TableRow>
                ))}
              </TableBody>
            </Table>
          </TableContainer>
          <Pager page={page - 1} totalItems={total} pageSize={pageSize} sticky={false} onPage={(next) => void load(next + 1)} />
        </Box>
      ) : null}
      <ReceiptViewer
        view={view}
        recorder={recorder}
        notify={notify}
        onClose={closeViewer}
        onMarkedPaid={() => {
          void reload();
          void refreshSubscription();
        }}
      />
      {recorder && (
        <RecordPaymentDialog
          open={recording}
          currency={subscription.data?.plan.currency ?? 'USD'}
          onClose={() => setRecording(false)}
          onRecorded={recorded}
        />
      )}
    </Stack>
  );
}
