import { http, unwrap } from '../../core/api/http';

export type SubscriptionStatus = 'active' | 'past_due' | 'cancelled';
export type UsageMetric = 'storage' | 'outbound_email';

export interface PlanLimits {
  /** Negative means unlimited. */
  storageMb: number;
  maxGroups: number;
  reminders: number;
  inboundEmailsPerMonth: number;
  outboundEmailsPerMonth: number;
}

export interface Plan {
  code: string;
  name: string;
  currency: string;
  isFreemium: boolean;
  priceMonthly: number;
  includedUsers: number;
  pricePerUserMonthly: number;
  limits: PlanLimits;
}

export interface StorageAddon {
  publicId: string;
  name: string;
  units: number;
  unitSizeMb: number;
}

export interface EmailQuota {
  used: number;
  reserved: number;
  limit: number;
  /** 0–100 used. */
  percent: number;
  resetAt: string | null;
  /** Usage waits for the renewal payment before it starts again from zero. */
  resetPending: boolean;
}

export interface SubscriptionSummary {
  plan: Plan;
  status: SubscriptionStatus;
  hasPaypalSubscription: boolean;
  /** The payment provider is set up, so a dearer plan can be bought here. */
  paymentsConfigured: boolean;
  monthlyTotal: number;
  currentPeriodStart: string | null;
  currentPeriodEnd: string | null;
  seats: number;
  storage: { baseMb: number; addonMb: number; effectiveMb: number; usedBytes: number } | null;
  storageAddons: StorageAddon[];
  storageAddonMonthlyTotal: number;
  usageAddons: { metric: UsageMetric; units: number; monthlyTotal: number }[];
  usage: { storageBytes: number; groups: number; reminders: number; inboundEmailsThisMonth: number; outboundEmailsThisMonth: number };
  emailQuota: EmailQuota | null;
}

export interface UsageAddonOffer {
  metric: UsageMetric;
  sizeMb?: number;
  unitCount?: number;
  priceMonthly: number;
  currency?: string;
}

export interface PaymentSync {
  paymentFound: boolean;
  status: SubscriptionStatus;
  emailQuota: EmailQuota | null;
}

export interface PaymentOrder {
  orderId: string;
  approveUrl: string;
  amount: number;
  currency: string;
}

export const subscriptionKeys = {
  all: ['subscription'] as const,
  summary: ['subscription', 'me'] as const,
  plans: ['subscription', 'plans'] as const,
  offers: (metric: UsageMetric) => ['subscription', 'usage-addons', metric] as const,
};

export const subscriptionApi = {
  summary: () => unwrap<SubscriptionSummary>(http.get('/me/subscription')),
  plans: () => unwrap<Plan[]>(http.get('/me/subscription/plans')),
  changePlan: (planCode: string) => http.post('/me/subscription/plan', { planCode }),
  cancel: () => http.post('/me/subscription/cancel', {}),
  reactivate: () => http.post('/me/subscription/reactivate', {}),
  offers: (metric: UsageMetric) => unwrap<UsageAddonOffer[]>(http.get('/me/subscription/usage-addons', { params: { metric } })),
  buyAddon: (metric: UsageMetric, units: number) => http.post('/me/subscription/usage-addons', { metric, units }),
  syncPayment: () => unwrap<PaymentSync>(http.post('/subscriptions/sync-payment', {})),
  createOrder: (planCode: string, returnUrl: string) => unwrap<PaymentOrder>(http.post('/subscriptions/create', { planCode, returnUrl })),
  captureOrder: (orderId: string) => unwrap<Partial<SubscriptionSummary> | null>(http.post('/subscriptions/capture', { orderId })),
};
