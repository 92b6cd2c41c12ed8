import Alert from '@mui/material/Alert';
import Stack from '@mui/material/Stack';
import Typography from '@mui/material/Typography';
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { formatBytes, formatMegabytes } from '../../attachments/fileRules';
import { useDisplayTimeZone, useFormatters } from '../../core/i18n/hooks';
import { formatMinor, toMinor } from './money';
import type { SubscriptionSummary } from './subscriptionApi';
import { availablePercent, countText, emailAddonsMinor, extraSeats, storageFigures, storageLimitText } from './subscriptionRules';

export function DetailRow({ label, children }: { label: ReactNode; children: ReactNode }) {
  return (
    <Stack component="li" direction="row" sx={{ justifyContent: 'space-between', gap: 2 }}>
      <Typography variant="body2" color="text.secondary">
        {label}
      </Typography>
      <Typography variant="body2" sx={{ textAlign: 'right' }}>
        {children}
      </Typography>
    </Stack>
  );
}

export function DetailList({ children }: { children: ReactNode }) {
  return (
    <Stack component="ul" spacing={0.5} sx={{ listStyle: 'none', p: 0, m: 0 }}>
      {children}
    </Stack>
  );
}

/** The YYYY-MM-DD date of an instant in the display zone, "—" without one. */
export function useDayText() {
  const formatters = useFormatters();
  const zone = useDisplayTimeZone();
  return (instant: string | null | undefined) => (instant ? formatters.inZone(instant, zone, 'YYYY-MM-DD') || '—' : '—');
}

/** What the monthly amount is made of, and how much of each plan limit is used. */
export function SubscriptionDetails({ summary }: { summary: SubscriptionSummary }) {
  const { t } = useTranslation();
  const formatters = useFormatters();
  const dayText = useDayText();
  const { plan, usage, emailQuota } = summary;
  const money = (minor: number) => formatMinor(minor, plan.currency, formatters.settings.language);
  const count = (value: number | null | undefined) => countText(value, (number) => formatters.number(number));
  const storageLimit = (megabytes: number) => storageLimitText(megabytes, t('settings.subscription.disabled'));
  const storage = storageFigures(summary);
  const extra = extraSeats(plan, summary.seats);
  const perUserMinor = toMinor(plan.pricePerUserMonthly, plan.currency);

  return (
    <Stack spacing={2}>
      <Stack spacing={1}>
        <Typography variant="subtitle2" component="h3">
          {t('settings.subscription.breakdown.title')}
        </Typography>
        <DetailList>
          <DetailRow label={t('settings.subscription.breakdown.planBase', { name: plan.name, count: plan.includedUsers })}>
            {money(toMinor(plan.priceMonthly, plan.currency))}
          </DetailRow>
          {extra > 0 && (
            <DetailRow label={t('settings.subscription.breakdown.extraSeats', { count: extra, price: money(perUserMinor) })}>{money(perUserMinor * extra)}</DetailRow>
          )}
          <DetailRow label={t('settings.subscription.breakdown.storage')}>{money(toMinor(summary.storageAddonMonthlyTotal, plan.currency))}</DetailRow>
          <DetailRow label={t('settings.subscription.breakdown.email')}>{money(emailAddonsMinor(summary))}</DetailRow>
        </DetailList>
      </Stack>
      <Stack spacing={1}>
        <Typography variant="subtitle2" component="h3">
          {t('settings.subscription.usageTitle')}
        </Typography>
        <DetailList>
          <DetailRow label={t('settings.subscription.usageStorage')}>
            {formatBytes(storage.usedBytes)} / {storageLimit(storage.effectiveMb)}
          </DetailRow>
          {summary.storageAddons.length > 0 && (
            <DetailRow label={t('settings.subscription.storageAddon')}>
              {t('settings.subscription.storageBreakdown', { base: storageLimit(storage.baseMb), addon: formatMegabytes(storage.addonMb) })}
            </DetailRow>
          )}
          <DetailRow label={t('settings.subscription.usageGroups')}>
            {count(usage.groups)} / {count(plan.limits.maxGroups)}
          </DetailRow>
          <DetailRow label={t('settings.subscription.usageReminders')}>
            {count(usage.reminders)} / {count(plan.limits.reminders)}
          </DetailRow>
          <DetailRow label={t('settings.subscription.usageEmailsIn')}>
            {count(usage.inboundEmailsThisMonth)} / {count(plan.limits.inboundEmailsPerMonth)}
          </DetailRow>
          <DetailRow label={t('settings.subscription.usageEmailsOut')}>
            {emailQuota
              ? `${count(emailQuota.used + emailQuota.reserved)} / ${count(emailQuota.limit)}`
              : `${count(usage.outboundEmailsThisMonth)} / ${count(plan.limits.outboundEmailsPerMonth)}`}
          </DetailRow>
        </DetailList>
        {emailQuota && (
          <Typography variant="caption" color="text.secondary">
            {emailQuota.resetPending
              ? t('settings.subscription.emailResetPending')
              : t('settings.subscription.emailRemaining', { percent: availablePercent(emailQuota.percent), date: dayText(emailQuota.resetAt) })}
          </Typography>
        )}
        {emailQuota?.resetPending && <Alert severity="warning">{t('settings.subscription.emailResetPendingHint')}</Alert>}
        {summary.status === 'past_due' && (
          <Typography variant="body2" color="error">
            {t('settings.subscription.emailBlockedHint')}
          </Typography>
        )}
      </Stack>
    </Stack>
  );
}
