import Alert from '@mui/material/Alert';
import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import CircularProgress from '@mui/material/CircularProgress';
import Divider from '@mui/material/Divider';
import FormControlLabel from '@mui/material/FormControlLabel';
import Radio from '@mui/material/Radio';
import RadioGroup from '@mui/material/RadioGroup';
import Stack from '@mui/material/Stack';
import Typography from '@mui/material/Typography';
import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { Fragment, useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { serverMessageOr } from '../../core/api/errors';
import { useFormatters } from '../../core/i18n/hooks';
import type { SettingsSectionProps } from '../../core/settings/sections';
import { DialogShell } from '../../core/ui';
import { formatMinor, formatMoney } from './money';
import { subscriptionApi, subscriptionKeys, type Plan, type SubscriptionSummary } from './subscriptionApi';
import { estimateMinor, extraSeats, needsPayment } from './subscriptionRules';

interface PlanDialogProps extends SettingsSectionProps {
  open: boolean;
  summary: SubscriptionSummary;
  onClose(): void;
}

/** Where the payment provider sends the buyer back after approving or cancelling. */
export const paymentReturnUrl = () => `${window.location.origin}/settings?section=subscription`;

/**
 * Chooses another plan. A change the buyer has to pay for goes through the payment provider's
 * approval page; any other change is confirmed here.
 */
export function PlanDialog({ open, summary, onClose, notify }: PlanDialogProps) {
  const { t } = useTranslation();
  const formatters = useFormatters();
  const queryClient = useQueryClient();
  const [chosenCode, setChosenCode] = useState(summary.plan.code);
  const plans = useQuery({ queryKey: subscriptionKeys.plans, queryFn: subscriptionApi.plans, enabled: open });
  const change = useMutation({
    mutationFn: (plan: Plan) => subscriptionApi.changePlan(plan.code),
    onSuccess: async (_answer, plan) => {
      await queryClient.invalidateQueries({ queryKey: subscriptionKeys.all });
      notify('success', t('settings.subscription.toasts.planChanged', { plan: plan.name }));
      onClose();
    },
  });
  const pay = useMutation({
    mutationFn: (plan: Plan) => subscriptionApi.createOrder(plan.code, paymentReturnUrl()),
    onSuccess: (order) => window.location.assign(order.approveUrl),
  });
  const resetChange = change.reset;
  const resetPay = pay.reset;

  useEffect(() => {
    if (!open) return;
    setChosenCode(summary.plan.code);
    resetChange();
    resetPay();
  }, [open, summary.plan.code, resetChange, resetPay]);

  const language = formatters.settings.language;
  const seats = summary.seats;
  const chosen = plans.data?.find((plan) => plan.code === chosenCode);
  const paying = chosen ? needsPayment(chosen, summary.plan, seats, summary.hasPaypalSubscription) : false;
  const sending = change.isPending || pay.isPending || pay.isSuccess;
  const estimate = chosen ? formatMinor(estimateMinor(chosen, seats), chosen.currency, language) : '';
  const canConfirm = Boolean(chosen) && !paying && !sending && !plans.isPending && chosenCode !== summary.plan.code;

  const confirm = () => {
    if (canConfirm && chosen) change.mutate(chosen);
  };

  return (
    <DialogShell
      open={open}
      onClose={onClose}
      busy={sending}
      title={t('settings.subscription.changePlan.title')}
      onSubmit={confirm}
      footer={
        <>
          <Button onClick={onClose} disabled={sending} color="inherit">
            {t('common.cancel')}
          </Button>
          {!paying && (
            <Button type="submit" variant="contained" disabled={!canConfirm} startIcon={change.isPending ? <CircularProgress size={16} color="inherit" /> : undefined}>
              {t('settings.subscription.changePlan.confirm')}
            </Button>
          )}
        </>
      }
    >
      {plans.isPending ? (
        <CircularProgress size={24} aria-label={t('common.loading')} />
      ) : plans.isError ? (
        <Alert severity="error">{t('common.error')}</Alert>
      ) : (
        <Stack spacing={2}>
          <RadioGroup value={chosenCode} onChange={(event) => setChosenCode(event.target.value)} aria-label={t('settings.subscription.changePlan.title')}>
            {plans.data.map((plan, index) => (
              <Fragment key={plan.code}>
                {index > 0 && <Divider />}
                <FormControlLabel
                  value={plan.code}
                  disabled={sending}
                  control={<Radio />}
                  sx={{ py: 0.5, mr: 0, alignItems: 'flex-start', '& .MuiFormControlLabel-label': { flex: 1, pt: 1 } }}
                  label={
                    <Box>
                      <Stack direction="row" sx={{ justifyContent: 'space-between', gap: 2 }}>
                        <Typography sx={{ fontWeight: 700 }}>{plan.name}</Typography>
                        <Typography>
                          {plan.isFreemium
                            ? t('settings.subscription.free')
                            : t('settings.subscription.perMonth', { price: formatMoney(plan.priceMonthly, plan.currency, language) })}
                        </Typography>
                      </Stack>
                      <Typography variant="body2" color="text.secondary">
                        {t('settings.subscription.planDialog.planMeta', {
                          count: plan.includedUsers,
                          perUser: formatMoney(plan.pricePerUserMonthly, plan.currency, language),
                        })}
                      </Typography>
                    </Box>
                  }
                />
              </Fragment>
            ))}
          </RadioGroup>
          {chosen && !chosen.isFreemium && (
            <Box>
              <Stack direction="row" sx={{ justifyContent: 'space-between', gap: 2 }}>
                <Typography variant="body2">{t('settings.subscription.planDialog.estimatedForSeats', { count: seats })}</Typography>
                <Typography variant="body2" sx={{ fontWeight: 700 }}>
                  {estimate}
                </Typography>
              </Stack>
              {extraSeats(chosen, seats) > 0 && (
                <Typography variant="caption" color="text.secondary">
                  {t('settings.subscription.planDialog.extraSeatsBilled', { count: extraSeats(chosen, seats) })}
                </Typography>
              )}
            </Box>
          )}
          {chosen && paying && (
            <>
              <Divider />
              <Stack spacing={1}>
                <Typography variant="subtitle1" component="h3">
                  {t('settings.subscription.paypal.title')}
                </Typography>
                <Typography variant="body2" color="text.secondary">
                  {t('settings.subscription.paypal.hint', { price: estimate })}
                </Typography>
                {summary.paymentsConfigured ? (
                  <Box>
                    <Button
                      variant="contained"
                      onClick={() => pay.mutate(chosen)}
                      disabled={sending}
                      startIcon={sending ? <CircularProgress size={16} color="inherit" /> : undefined}
                    >
                      {t('settings.subscription.paypal.title')}
                    </Button>
                  </Box>
                ) : (
                  <Alert severity="warning">{t('settings.subscription.paypal.notConfigured')}</Alert>
                )}
                {pay.isError && <Alert severity="error">{t('settings.subscription.paypal.createError')}</Alert>}
              </Stack>
            </>
          )}
          {change.isError && <Alert severity="error">{serverMessageOr(change.error, t('settings.subscription.errors.changePlan'))}</Alert>}
        </Stack>
      )}
    </DialogShell>
  );
}
