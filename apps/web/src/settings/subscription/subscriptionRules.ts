import { formatMegabytes } from '../../attachments/fileRules';
import { toMinor } from './money';
import type { PaymentSync, Plan, SubscriptionSummary, UsageAddonOffer, UsageMetric } from './subscriptionApi';

/** Blocks offered with one click, per metric. */
export const QUICK_PACKAGES: Record<UsageMetric, readonly number[]> = {
  storage: [1, 4, 12, 20],
  outbound_email: [1, 2, 5, 10],
};
export const MIN_BLOCKS = 1;
export const MAX_BLOCKS = 100;

export function extraSeats(plan: Pick<Plan, 'includedUsers'>, seats: number): number {
  return Math.max(0, seats - plan.includedUsers);
}

/** Monthly cost of a plan for the current seats, in the plan currency's minor units. */
export function estimateMinor(plan: Plan, seats: number): number {
  return toMinor(plan.priceMonthly, plan.currency) + toMinor(plan.pricePerUserMonthly, plan.currency) * extraSeats(plan, seats);
}

/**
 * Whether choosing a plan has to go through the payment provider: a paid plan that costs more than
 * the current one, or the current paid plan while nothing is paying for it.
 */
export function needsPayment(chosen: Plan, current: Plan, seats: number, hasPaypalSubscription: boolean): boolean {
  if (chosen.isFreemium) return false;
  if (chosen.code === current.code) return !hasPaypalSubscription;
  return estimateMinor(chosen, seats) > estimateMinor(current, seats);
}

/** The block count typed or picked: whole blocks only, 1–100, anything unreadable as one. */
export function clampBlocks(input: string | number): number {
  const value = Math.trunc(typeof input === 'number' ? input : Number(input.trim() === '' ? NaN : input));
  if (!Number.isFinite(value)) return MIN_BLOCKS;
  return Math.min(MAX_BLOCKS, Math.max(MIN_BLOCKS, value));
}

/** What is left of the e-mail quota, as the whole percentage shown. */
export function availablePercent(usedPercent: number): number {
  return Math.max(0, 100 - Math.round(usedPercent));
}

/**
 * Verification must never read as success while money is still owed: the service says so through
 * `resetPending`, and a past-due subscription without a new payment is owed as well.
 */
export function paymentStillPending(sync: PaymentSync): boolean {
  return sync.emailQuota?.resetPending === true || (!sync.paymentFound && sync.status === 'past_due');
}

export function verifyOffered(summary: SubscriptionSummary): boolean {
  return summary.hasPaypalSubscription && (summary.emailQuota?.resetPending === true || summary.status === 'past_due');
}

/** Extra e-mails can be bought on a paid plan that has an e-mail limit at all (a negative one is unlimited). */
export function emailsOffered(plan: Plan): boolean {
  return !plan.isFreemium && plan.limits.outboundEmailsPerMonth >= 0;
}

/** A storage limit: "∞" when unlimited, the given "not included" text for 0, else by the MB rule. */
export function storageLimitText(megabytes: number, notIncluded: string): string {
  if (megabytes === 0) return notIncluded;
  return formatMegabytes(megabytes);
}

/** A count or count limit: "∞" when negative, "—" when not a number. */
export function countText(value: number | null | undefined, format: (value: number) => string): string {
  if (typeof value !== 'number' || !Number.isFinite(value)) return '—';
  return value < 0 ? '∞' : format(value);
}

/** The storage figures, from the plan and the usage when the summary has none of its own. */
export function storageFigures(summary: SubscriptionSummary) {
  return (
    summary.storage ?? {
      baseMb: summary.plan.limits.storageMb,
      addonMb: 0,
      effectiveMb: summary.plan.limits.storageMb,
      usedBytes: summary.usage.storageBytes,
    }
  );
}

/** Blocks bought so far of a metric. */
export function boughtBlocks(summary: SubscriptionSummary, metric: UsageMetric): number {
  if (metric === 'storage') return summary.storageAddons.reduce((sum, addon) => sum + addon.units, 0);
  return summary.usageAddons.filter((addon) => addon.metric === metric).reduce((sum, addon) => sum + addon.units, 0);
}

export function emailAddonsMinor(summary: SubscriptionSummary): number {
  const currency = summary.plan.currency;
  return summary.usageAddons
    .filter((addon) => addon.metric === 'outbound_email')
    .reduce((sum, addon) => sum + toMinor(addon.monthlyTotal, currency), 0);
}

/** The current e-mail limit: the running quota's, else the plan's. */
export function emailLimit(summary: SubscriptionSummary): number {
  return summary.emailQuota?.limit ?? summary.plan.limits.outboundEmailsPerMonth;
}

export const offerCurrency = (offer: UsageAddonOffer) => offer.currency || 'USD';

/** MB of a storage block, e-mails of an e-mail block. */
export function blockSize(offer: UsageAddonOffer): number {
  return (offer.metric === 'storage' ? offer.sizeMb : offer.unitCount) ?? 0;
}

export function addonCostMinor(offer: UsageAddonOffer, blocks: number): number {
  return toMinor(offer.priceMonthly, offerCurrency(offer)) * blocks;
}

/** The limit after adding; an unlimited one stays unlimited. */
export function limitAfterAdding(current: number, adding: number): number {
  return current < 0 ? current : current + adding;
}
