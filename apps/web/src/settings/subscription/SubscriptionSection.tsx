import Alert from '@mui/material/Alert';
import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import Chip from '@mui/material/Chip';
import CircularProgress from '@mui/material/CircularProgress';
import Collapse from '@mui/material/Collapse';
import Divider from '@mui/material/Divider';
import Stack from '@mui/material/Stack';
import Typography from '@mui/material/Typography';
import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { useId, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Link as RouterLink, useLocation } from 'react-router';
import { useFormatters } from '../../core/i18n/hooks';
import type { SettingsSectionProps } from '../../core/settings/sections';
import { ConfirmDialog, EmptyState } from '../../core/ui';
import { useProfile } from '../../org/profileStore';
import { roleRules } from '../../org/roleRules';
import { SectionHeading } from '../SectionHeading';
import { formatMoney } from './money';
import { PlanDialog } from './PlanDialog';
import { DetailList, DetailRow, SubscriptionDetails, useDayText } from './SubscriptionDetails';
import { subscriptionApi, subscriptionKeys, type SubscriptionStatus } from './subscriptionApi';
import { boughtBlocks, emailLimit, emailsOffered, paymentStillPending, verifyOffered } from './subscriptionRules';
import { UsageAddonDialog } from './UsageAddonDialog';
import { usePaymentReturn } from './usePaymentReturn';

const STATUS_COLOURS: Record<SubscriptionStatus, 'success' | 'warning' | 'default'> = {
  active: 'success',
  past_due: 'warning',
  cancelled: 'default',
};

type Dialog = 'plan' | 'emails' | 'cancel' | 'reactivate' | null;

/** The organisation's plan, what it costs and uses, and (for its owners) the ways to change it. */
export function SubscriptionSection({ notify }: SettingsSectionProps) {
  const { t } = useTranslation();
  const formatters = useFormatters();
  const dayText = useDayText();
  const location = useLocation();
  const queryClient = useQueryClient();
  const detailsId = useId();
  const owner = useProfile((state) => roleRules.subscriptionOwner(state.profile));
  const summary = useQuery({ queryKey: subscriptionKeys.summary, queryFn: subscriptionApi.summary });
  const { processing } = usePaymentReturn(notify);
  const [expanded, setExpanded] = useState(false);
  const [dialog, setDialog] = useState<Dialog>(null);

  const refresh = () => queryClient.invalidateQueries({ queryKey: subscriptionKeys.all });
  const verify = useMutation({
    mutationFn: subscriptionApi.syncPayment,
    onSuccess: async (answer) => {
      await refresh();
      if (paymentStillPending(answer)) notify('error', t('settings.subscription.toasts.paymentStillPending'));
      else notify('success', t('settings.subscription.toasts.paymentSynced'));
    },
    onError: () => notify('error', t('common.error')),
  });
  const lifecycle = useMutation({
    mutationFn: (change: 'cancel' | 'reactivate') => (change === 'cancel' ? subscriptionApi.cancel() : subscriptionApi.reactivate()),
    onSuccess: async (_answer, change) => {
      await refresh();
      notify('success', t(change === 'cancel' ? 'settings.subscription.toasts.cancelled' : 'settings.subscription.toasts.reactivated'));
      setDialog(null);
    },
    onError: () => notify('error', t('common.error')),
  });
  const busy = verify.isPending || lifecycle.isPending;

  const heading = <SectionHeading title={t('settings.subscription.title')} description={t('settings.subscription.description')} />;
  const processingNotice = processing && (
    <Alert severity="info" icon={<CircularProgress size={18} />} role="status">
      {t('settings.subscription.paypal.processing')}
    </Alert>
  );

  if (summary.isPending) {
    return (
      <Stack spacing={2}>
        {heading}
        {processingNotice}
        <CircularProgress size={24} aria-label={t('common.loading')} />
      </Stack>
    );
  }
  if (summary.isError || !summary.data) {
    return (
      <Stack spacing={2}>
        {heading}
        {processingNotice}
        <EmptyState title={t('settings.subscription.empty.title')} description={t('settings.subscription.empty.description')} />
      </Stack>
    );
  }

  const data = summary.data;
  const { plan } = data;
  const period = data.currentPeriodStart && data.currentPeriodEnd ? `${dayText(data.currentPeriodStart)} – ${dayText(data.currentPeriodEnd)}` : '—';
  return (
    <Stack spacing={2}>
      {heading}
      {processingNotice}
      <Divider />
      <Stack direction="row" spacing={1} sx={{ alignItems: 'center', flexWrap: 'wrap', rowGap: 1 }}>
        <Typography variant="h6" component="h3" data-testid="subscription-plan">
          {plan.name}
        </Typography>
        <Chip size="small" color={STATUS_COLOURS[data.status]} label={t(`settings.subscription.status.${data.status}`)} />
        {plan.isFreemium && <Chip size="small" variant="outlined" label={t('settings.subscription.free')} />}
      </Stack>
      <DetailList>
        <DetailRow label={t('settings.subscription.periodCurrent')}>{period}</DetailRow>
        <DetailRow label={t(data.hasPaypalSubscription ? 'settings.subscription.nextCharge' : 'settings.subscription.nextInvoice')}>
          {dayText(data.currentPeriodEnd)}
        </DetailRow>
        <DetailRow label={t('settings.subscription.monthlyRenewal')}>
          {t('settings.subscription.perMonth', { price: formatMoney(data.monthlyTotal, plan.currency, formatters.settings.language) })}
        </DetailRow>
      </DetailList>
      <Box>
        <Button variant="text" onClick={() => setExpanded((open) => !open)} aria-expanded={expanded} aria-controls={detailsId}>
          {t('settings.subscription.details')}
        </Button>
        <Collapse in={expanded} id={detailsId} unmountOnExit>
          <Box sx={{ pt: 1 }}>
            <SubscriptionDetails summary={data} />
          </Box>
        </Collapse>
      </Box>
      {owner && (
        <Stack direction="row" spacing={1} sx={{ flexWrap: 'wrap', rowGap: 1 }}>
          <Button variant="contained" onClick={() => setDialog('plan')}>
            {t('settings.subscription.actions.changePlan')}
          </Button>
          {verifyOffered(data) && (
            <Button
              variant="outlined"
              onClick={() => verify.mutate()}
              disabled={busy}
              startIcon={verify.isPending ? <CircularProgress size={16} color="inherit" /> : undefined}
            >
              {t('settings.subscription.actions.verifyPayment')}
            </Button>
          )}
          <Button variant="outlined" component={RouterLink} to="/settings?section=storage&add=1" state={location.state}>
            {t('settings.subscription.actions.addStorage')}
          </Button>
          {emailsOffered(plan) && (
            <Button variant="outlined" onClick={() => setDialog('emails')}>
              {t('settings.subscription.actions.addEmails')}
            </Button>
          )}
          {data.status === 'cancelled' ? (
            <Button variant="contained" color="success" onClick={() => setDialog('reactivate')}>
              {t('settings.subscription.actions.reactivate')}
            </Button>
          ) : (
            <Button variant="outlined" color="error" onClick={() => setDialog('cancel')}>
              {t('settings.subscription.actions.cancel')}
            </Button>
          )}
        </Stack>
      )}
      {owner && (
        <>
          <PlanDialog open={dialog === 'plan'} summary={data} notify={notify} onClose={() => setDialog(null)} />
          <UsageAddonDialog
            open={dialog === 'emails'}
            metric="outbound_email"
            currentBlocks={boughtBlocks(data, 'outbound_email')}
            currentLimit={emailLimit(data)}
            onClose={() => setDialog(null)}
            onAdded={() => notify('success', t('settings.subscription.toasts.addonAdded'))}
          />
          <ConfirmDialog
            open={dialog === 'cancel'}
            title={t('settings.subscription.cancelDialog.title')}
            message={t('settings.subscription.cancelDialog.description')}
            confirmLabel={t('settings.subscription.actions.cancel')}
            color="error"
            busy={busy}
            onConfirm={() => lifecycle.mutateAsync('cancel')}
            onClose={() => setDialog(null)}
          />
          <ConfirmDialog
            open={dialog === 'reactivate'}
            title={t('settings.subscription.reactivateDialog.title')}
            message={t('settings.subscription.reactivateDialog.description')}
            confirmLabel={t('settings.subscription.actions.reactivate')}
            busy={busy}
            onConfirm={() => lifecycle.mutateAsync('reactivate')}
            onClose={() => setDialog(null)}
          />
        </>
      )}
    </Stack>
  );
}
