import { useQueryClient } from '@tanstack/react-query';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useLocation, useSearchParams } from 'react-router';
import { serverMessageOr } from '../../core/api/errors';
import type { SettingsSectionProps } from '../../core/settings/sections';
import { subscriptionApi, subscriptionKeys } from './subscriptionApi';

/** What the payment provider's approval page adds to the return address. */
const RETURN_PARAMS = ['token', 'PayerID', 'cancelled'] as const;

/**
 * Orders whose capture has started in this page. A capture is a payment: effects that run twice
 * (development's strict mode, a remount while the request is out) must not send it twice.
 */
const capturing = new Set<string>();

/**
 * Completes a purchase when the buyer comes back from the approval page: an approved order is
 * captured once, a cancelled one only leaves the address. Either way the provider's parameters are
 * removed, so a reload or Back does not repeat anything.
 */
export function usePaymentReturn(notify: SettingsSectionProps['notify']): { processing: boolean } {
  const { t } = useTranslation();
  const queryClient = useQueryClient();
  const location = useLocation();
  const [params, setParams] = useSearchParams();
  const [processing, setProcessing] = useState(false);
  const token = params.get('token');
  const approved = Boolean(token && params.get('PayerID'));
  const returned = RETURN_PARAMS.some((name) => params.has(name));

  useEffect(() => {
    if (!returned) return;
    const forget = () =>
      setParams(
        (current) => {
          const next = new URLSearchParams(current);
          for (const name of RETURN_PARAMS) next.delete(name);
          return next;
        },
        { replace: true, state: location.state },
      );
    if (!approved || !token || params.get('cancelled') === '1') {
      forget();
      return;
    }
    if (capturing.has(token)) return;
    capturing.add(token);
    setProcessing(true);
    void subscriptionApi
      .captureOrder(token)
      .then(async (summary) => {
        // The section's first read of the summary went out with the capture and may describe the
        // plan before it; a refetch would only join that read, so it is dropped and read anew.
        await queryClient.cancelQueries({ queryKey: subscriptionKeys.all });
        await queryClient.invalidateQueries({ queryKey: subscriptionKeys.all });
        const plan = summary?.plan?.name ?? queryClient.getQueryData<{ plan?: { name: string } }>(subscriptionKeys.summary)?.plan?.name ?? '';
        notify('success', t('settings.subscription.toasts.planChanged', { plan }));
      })
      .catch((error: unknown) => notify('error', serverMessageOr(error, t('settings.subscription.paypal.captureError'))))
      .finally(() => {
        setProcessing(false);
        forget();
      });
    // Runs for the address the buyer returned with; later renders only change what is shown.
  }, [token, approved, returned]);

  return { processing };
}
