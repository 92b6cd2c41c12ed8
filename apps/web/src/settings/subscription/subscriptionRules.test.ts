import { describe, expect, it } from 'vitest';
import { formatMinor, toMinor } from './money';
import type { PaymentSync, Plan, SubscriptionSummary } from './subscriptionApi';
import {
  addonCostMinor,
  availablePercent,
  boughtBlocks,
  clampBlocks,
  countText,
  emailAddonsMinor,
  estimateMinor,
  limitAfterAdding,
  needsPayment,
  paymentStillPending,
  storageFigures,
  storageLimitText,
} from './subscriptionRules';

const limits = { storageMb: 5120, maxGroups: 10, reminders: 100, inboundEmailsPerMonth: 100, outboundEmailsPerMonth: 1000 };
const plan = (code: string, priceMonthly: number, includedUsers: number, pricePerUserMonthly: number, isFreemium = false): Plan => ({
  code,
  name: code,
  currency: 'USD',
  isFreemium,
  priceMonthly,
  includedUsers,
  pricePerUserMonthly,
  limits,
});

const free = plan('free', 0, 3, 0, true);
const team = plan('team', 20, 1, 5);
const pro = plan('pro', 39.9, 10, 2);
const lean = plan('lean', 35.74, 1, 1.04);

describe('money in minor units', () => {
  it.each([
    [39.9, 'USD', 3990],
    [1.005, 'USD', 101],
    [0.1 + 0.2, 'USD', 30],
    [1500, 'JPY', 1500],
    [12.345, 'KWD', 12345],
  ])('%d %s is %d minor units', (amount, currency, minor) => {
    expect(toMinor(amount, currency)).toBe(minor);
  });

  it('writes minor units in the language and the currency, and an unknown code after the figure', () => {
    expect(formatMinor(3990, 'USD', 'en')).toBe('$39.90');
    expect(formatMinor(3990, 'EUR', 'es').replace(/\s/g, ' ')).toBe('39,90 €');
    expect(formatMinor(1500, 'JPY', 'en')).toBe('¥1,500');
    expect(formatMinor(1000, 'U$D', 'en')).toBe('10.00 U$D');
  });
});

describe('estimated monthly cost', () => {
  it.each([
    ['3 seats on 20 with 1 included at 5 per extra user', team, 3, 3000],
    ['fewer seats than included pays the base only', pro, 4, 3990],
    ['no extra seats with exactly the included users', team, 1, 2000],
    ['a free plan', free, 8, 0],
    ['four extra seats at 1.04 on 35.74', lean, 5, 3990],
  ])('%s', (_case, chosen, seats, minor) => {
    expect(estimateMinor(chosen, seats)).toBe(minor);
  });
});

describe('a plan change needs payment', () => {
  it.each([
    ['a cheaper paid plan', team, pro, 3, true, false],
    ['a dearer paid plan', pro, team, 3, true, true],
    ['a dearer paid plan without a provider subscription', pro, team, 3, false, true],
    ['a free plan', free, pro, 3, false, false],
    ['the current paid plan without a provider subscription', pro, pro, 3, false, true],
    ['the current paid plan paid through the provider', pro, pro, 3, true, false],
    ['the current free plan', free, free, 3, false, false],
    // 35.74 + 4 × 1.04 is 39.900000000000006 in binary floating point.
    ['an equal-cost plan computed in floats', lean, pro, 5, true, false],
    ['a plan one cent dearer', { ...lean, priceMonthly: 35.75 }, pro, 5, true, true],
  ])('%s', (_case, chosen, current, seats, hasPaypal, expected) => {
    expect(needsPayment(chosen, current, seats, hasPaypal)).toBe(expected);
  });
});

describe('usage add-on blocks', () => {
  it.each<[string | number, number]>([
    ['2.5', 2],
    [2.5, 2],
    [NaN, 1],
    ['abc', 1],
    ['', 1],
    [0, 1],
    [-3, 1],
    [500, 100],
    ['100', 100],
    ['12', 12],
  ])('%s blocks count as %d', (input, blocks) => {
    expect(clampBlocks(input)).toBe(blocks);
  });

  it('costs blocks × the block price in cents, without float drift', () => {
    expect(addonCostMinor({ metric: 'storage', sizeMb: 5120, priceMonthly: 1.1, currency: 'USD' }, 3)).toBe(330);
    expect(addonCostMinor({ metric: 'outbound_email', unitCount: 1000, priceMonthly: 0.29 }, 7)).toBe(203);
  });

  it('keeps an unlimited limit unlimited', () => {
    expect(limitAfterAdding(-1, 5120)).toBe(-1);
    expect(limitAfterAdding(10240, 5120)).toBe(15360);
  });
});

describe('what the section shows', () => {
  it.each([
    [37.6, 62],
    [37.4, 63],
    [0, 100],
    [100, 0],
    [104, 0],
  ])('%d %% used leaves %d %% available', (used, available) => {
    expect(availablePercent(used)).toBe(available);
  });

  it.each([
    [-1, '∞'],
    [0, 'Not included'],
    [512, '512 MB'],
    [5120, '5 GB'],
  ])('a storage limit of %d MB reads %s', (megabytes, text) => {
    expect(storageLimitText(megabytes, 'Not included')).toBe(text);
  });

  it.each([
    [-1, '∞'],
    [0, '0'],
    [1200, '1,200'],
    [NaN, '—'],
    [null, '—'],
  ])('a count of %s reads %s', (value, text) => {
    expect(countText(value, (number) => number.toLocaleString('en'))).toBe(text);
  });
});

describe('payment verification', () => {
  const quota = (resetPending: boolean) => ({ used: 1, reserved: 0, limit: 10, percent: 10, resetAt: null, resetPending });
  it.each<[string, PaymentSync, boolean]>([
    ['usage still waits for the renewal payment', { paymentFound: true, status: 'active', emailQuota: quota(true) }, true],
    ['nothing paid while past due', { paymentFound: false, status: 'past_due', emailQuota: quota(false) }, true],
    ['nothing paid, past due, no quota', { paymentFound: false, status: 'past_due', emailQuota: null }, true],
    ['a payment settled the debt', { paymentFound: true, status: 'active', emailQuota: quota(false) }, false],
    ['nothing owed and nothing new', { paymentFound: false, status: 'active', emailQuota: null }, false],
  ])('%s', (_case, sync, pending) => {
    expect(paymentStillPending(sync)).toBe(pending);
  });
});

describe('summary figures', () => {
  const summary: SubscriptionSummary = {
    plan: pro,
    status: 'active',
    hasPaypalSubscription: false,
    paymentsConfigured: true,
    monthlyTotal: 50,
    currentPeriodStart: null,
    currentPeriodEnd: null,
    seats: 3,
    storage: null,
    storageAddons: [
      { publicId: 'a', name: 'Storage', units: 2, unitSizeMb: 5120 },
      { publicId: 'b', name: 'Storage', units: 3, unitSizeMb: 5120 },
    ],
    storageAddonMonthlyTotal: 5.5,
    usageAddons: [
      { metric: 'outbound_email', units: 2, monthlyTotal: 0.1 },
      { metric: 'outbound_email', units: 1, monthlyTotal: 0.2 },
      { metric: 'storage', units: 5, monthlyTotal: 5.5 },
    ],
    usage: { storageBytes: 4096, groups: 1, reminders: 2, inboundEmailsThisMonth: 0, outboundEmailsThisMonth: 5 },
    emailQuota: null,
  };

  it('takes the plan limit and the usage when the summary has no storage figures', () => {
    expect(storageFigures(summary)).toEqual({ baseMb: 5120, addonMb: 0, effectiveMb: 5120, usedBytes: 4096 });
  });

  it('counts bought blocks per metric and sums the e-mail add-ons in cents', () => {
    expect(boughtBlocks(summary, 'storage')).toBe(5);
    expect(boughtBlocks(summary, 'outbound_email')).toBe(3);
    expect(emailAddonsMinor(summary)).toBe(30);
  });
});
