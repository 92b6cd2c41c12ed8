import Alert from '@mui/material/Alert';
import Button from '@mui/material/Button';
import CircularProgress from '@mui/material/CircularProgress';
import Stack from '@mui/material/Stack';
import TextField from '@mui/material/TextField';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { serverMessageOr } from '../../core/api/errors';
import { DialogShell } from '../../core/ui';
import { paymentsApi, type Receipt } from './paymentsApi';
import { paymentRecord, type PaymentForm } from './receiptRules';

interface RecordPaymentDialogProps {
  open: boolean;
  /** The plan's currency, offered first. */
  currency: string;
  onClose(): void;
  onRecorded(receipt: Receipt): void | Promise<void>;
}

const emptyForm = (currency: string): PaymentForm => ({ amount: '', currency, periodStart: '', periodEnd: '', note: '' });

/** A payment received outside the provider (a transfer, cash), recorded by the service's operators. */
export function RecordPaymentDialog({ open, currency, onClose, onRecorded }: RecordPaymentDialogProps) {
  const { t } = useTranslation();
  const [form, setForm] = useState<PaymentForm>(() => emptyForm(currency));
  const [error, setError] = useState<string | null>(null);
  const [sending, setSending] = useState(false);
  // One key per opening: a second submission of the same payment is answered with the first receipt.
  const idempotencyKey = useRef('');
  const inFlight = useRef(false);

  useEffect(() => {
    if (!open) return;
    setForm(emptyForm(currency));
    setError(null);
    idempotencyKey.current = crypto.randomUUID();
  }, [open, currency]);

  const field = (name: keyof PaymentForm) => ({
    value: form[name],
    onChange: (event: { target: { value: string } }) => setForm((before) => ({ ...before, [name]: event.target.value })),
    disabled: sending,
  });

  const submit = async () => {
    if (inFlight.current) return;
    const record = paymentRecord(form);
    if (!record) {
      setError(t('settings.payments.form.invalidAmount'));
      return;
    }
    inFlight.current = true;
    setSending(true);
    setError(null);
    try {
      const receipt = await paymentsApi.record(record, idempotencyKey.current);
      await onRecorded(receipt);
      onClose();
    } catch (failure) {
      setError(serverMessageOr(failure, t('common.error')));
    } finally {
      inFlight.current = false;
      setSending(false);
    }
  };

  return (
    <DialogShell
      open={open}
      onClose={onClose}
      busy={sending}
      maxWidth="xs"
      title={t('settings.payments.form.registerTitle')}
      onSubmit={() => void submit()}
      footer={
        <>
          <Button onClick={onClose} disabled={sending} color="inherit">
            {t('common.cancel')}
          </Button>
          <Button type="submit" variant="contained" disabled={sending} startIcon={sending ? <CircularProgress size={16} color="inherit" /> : undefined}>
            {t('settings.payments.form.register')}
          </Button>
        </>
      }
    >
      <Stack spacing={2} sx={{ pt: 1 }}>
        <Stack direction="row" spacing={1}>
          <TextField
            {...field('amount')}
            label={t('settings.payments.form.amount')}
            type="number"
            autoFocus
            sx={{ flex: 2 }}
            // Marked required without the browser's own check, so a missing amount gets this form's message.
            slotProps={{ inputLabel: { required: true }, htmlInput: { min: 0, step: 0.01, 'aria-required': true } }}
          />
          <TextField {...field('currency')} label={t('settings.payments.form.currency')} sx={{ flex: 1 }} slotProps={{ htmlInput: { maxLength: 3 } }} />
        </Stack>
        <Stack direction="row" spacing={1}>
          <TextField {...field('periodStart')} label={t('settings.payments.form.periodStart')} type="date" fullWidth slotProps={{ inputLabel: { shrink: true } }} />
          <TextField {...field('periodEnd')} label={t('settings.payments.form.periodEnd')} type="date" fullWidth slotProps={{ inputLabel: { shrink: true } }} />
        </Stack>
        <TextField {...field('note')} label={t('settings.payments.form.note')} multiline minRows={2} slotProps={{ htmlInput: { maxLength: 255 } }} />
        {error && <Alert severity="error">{error}</Alert>}
      </Stack>
    </DialogShell>
  );
}
