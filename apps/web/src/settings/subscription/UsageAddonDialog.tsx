import Alert from '@mui/material/Alert';
import Button from '@mui/material/Button';
import CircularProgress from '@mui/material/CircularProgress';
import Divider from '@mui/material/Divider';
import Stack from '@mui/material/Stack';
import TextField from '@mui/material/TextField';
import ToggleButton from '@mui/material/ToggleButton';
import ToggleButtonGroup from '@mui/material/ToggleButtonGroup';
import Typography from '@mui/material/Typography';
import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { useEffect, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { formatMegabytes } from '../../attachments/fileRules';
import { serverMessageOr } from '../../core/api/errors';
import { useFormatters } from '../../core/i18n/hooks';
import { DialogShell } from '../../core/ui';
import { storageKeys } from '../storage/storageApi';
import { formatMinor } from './money';
import { subscriptionApi, subscriptionKeys, type UsageMetric } from './subscriptionApi';
import { addonCostMinor, blockSize, clampBlocks, limitAfterAdding, offerCurrency, QUICK_PACKAGES } from './subscriptionRules';

export interface UsageAddonDialogProps {
  open: boolean;
  metric: UsageMetric;
  /** Blocks of this metric bought so far. */
  currentBlocks: number;
  /** MB for storage, e-mails for e-mail; negative when unlimited. */
  currentLimit: number;
  onClose(): void;
  /** The opener's own notice. */
  onAdded(): void;
}

function Row({ label, children, strong = false }: { label: string; children: ReactNode; strong?: boolean }) {
  return (
    <Stack direction="row" sx={{ justifyContent: 'space-between', gap: 2 }}>
      <Typography variant="body2" color="text.secondary" sx={{ fontWeight: strong ? 700 : undefined }}>
        {label}
      </Typography>
      <Typography variant="body2" sx={{ fontWeight: strong ? 700 : undefined }}>
        {children}
      </Typography>
    </Stack>
  );
}

/** Buys blocks of storage or of outbound e-mail, billed monthly on top of the plan. */
export function UsageAddonDialog({ open, metric, currentBlocks, currentLimit, onClose, onAdded }: UsageAddonDialogProps) {
  const { t } = useTranslation();
  const formatters = useFormatters();
  const queryClient = useQueryClient();
  const [typed, setTyped] = useState('1');
  const offers = useQuery({ queryKey: subscriptionKeys.offers(metric), queryFn: () => subscriptionApi.offers(metric), enabled: open });
  const buy = useMutation({
    mutationFn: (units: number) => subscriptionApi.buyAddon(metric, units),
    onSuccess: async () => {
      await Promise.all([queryClient.invalidateQueries({ queryKey: subscriptionKeys.all }), queryClient.invalidateQueries({ queryKey: storageKeys.all })]);
      onAdded();
      onClose();
    },
  });
  const { reset } = buy;

  useEffect(() => {
    if (!open) return;
    setTyped('1');
    reset();
  }, [open, reset]);

  const offer = offers.data?.find((candidate) => candidate.metric === metric) ?? offers.data?.[0];
  const blocks = clampBlocks(typed);
  const size = offer ? blockSize(offer) : 0;
  const amount = (value: number) => (value < 0 ? '∞' : metric === 'storage' ? formatMegabytes(value) : formatters.number(value));
  const money = (minor: number) => (offer ? formatMinor(minor, offerCurrency(offer), formatters.settings.language) : '');
  const unit = t(`settings.subscription.usageAddon.units.${metric}`);
  const failedToLoad = offers.isError || (offers.isSuccess && !offer);
  const disabled = buy.isPending || offers.isPending || failedToLoad || !offer || blocks < 1;

  const confirm = () => {
    if (!disabled) buy.mutate(blocks);
  };

  return (
    <DialogShell
      open={open}
      onClose={onClose}
      busy={buy.isPending}
      title={t('settings.subscription.usageAddon.title', { unit })}
      onSubmit={confirm}
      footer={
        <>
          <Button onClick={onClose} disabled={buy.isPending} color="inherit">
            {t('common.cancel')}
          </Button>
          <Button type="submit" variant="contained" disabled={disabled} startIcon={buy.isPending ? <CircularProgress size={16} color="inherit" /> : undefined}>
            {t('settings.subscription.usageAddon.confirm', { unit })}
          </Button>
        </>
      }
    >
      {offers.isPending ? (
        <CircularProgress size={24} aria-label={t('common.loading')} />
      ) : failedToLoad || !offer ? (
        <Alert severity="error">{t('common.error')}</Alert>
      ) : (
        <Stack spacing={2}>
          <Typography variant="body2">{t('settings.subscription.usageAddon.description', { block: amount(size) })}</Typography>
          <Stack spacing={1}>
            <Typography variant="subtitle2" component="p" id={`addon-presets-${metric}`}>
              {t('settings.subscription.usageAddon.presets')}
            </Typography>
            <ToggleButtonGroup
              exclusive
              size="small"
              value={blocks}
              onChange={(_event, value: number | null) => value !== null && setTyped(String(value))}
              aria-labelledby={`addon-presets-${metric}`}
            >
              {QUICK_PACKAGES[metric].map((count) => (
                <ToggleButton key={count} value={count}>
                  {amount(count * size)}
                </ToggleButton>
              ))}
            </ToggleButtonGroup>
          </Stack>
          <TextField
            type="number"
            label={t('settings.subscription.usageAddon.blocks', { size: amount(size) })}
            value={typed}
            onChange={(event) => setTyped(event.target.value)}
            onBlur={() => setTyped(String(blocks))}
            helperText={t('settings.subscription.usageAddon.blockHint', { size: amount(size), price: money(addonCostMinor(offer, 1)) })}
            slotProps={{ htmlInput: { min: 1, max: 100, step: 1 } }}
            autoFocus
          />
          <Divider />
          <Stack spacing={0.5}>
            <Row label={t('settings.subscription.usageAddon.current')}>
              {currentBlocks} · {amount(currentBlocks * size)}
            </Row>
            <Row label={t('settings.subscription.usageAddon.adding')}>{amount(blocks * size)}</Row>
            <Row label={t('settings.subscription.usageAddon.newTotal')}>{amount(limitAfterAdding(currentLimit, blocks * size))}</Row>
            <Row label={t('settings.subscription.usageAddon.monthlyCost')} strong>
              {money(addonCostMinor(offer, blocks))}
            </Row>
          </Stack>
          <Alert severity="info">{t('settings.subscription.usageAddon.pendingInvoice')}</Alert>
          {buy.isError && <Alert severity="error">{serverMessageOr(buy.error, t('common.error'))}</Alert>}
        </Stack>
      )}
    </DialogShell>
  );
}
