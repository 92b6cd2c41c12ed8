import type { ComponentType } from 'react';
import { lazyPart } from '../routes/lazyScreen';

export const SETTINGS_SECTIONS = [
  'account',
  'organization',
  'general',
  'security',
  'appearance',
  'notifications',
  'storage',
  'subscription',
  'payments',
] as const;

export type SettingsSectionId = (typeof SETTINGS_SECTIONS)[number];

export type NoticeSeverity = 'success' | 'info' | 'warning' | 'error';

export interface SettingsSectionProps {
  /** Shows a closable banner above the section until closed or another section is chosen. */
  notify(severity: NoticeSeverity, text: string): void;
}

const OrganizationSection = lazyPart(() => import('../../settings/OrganizationSection').then((module) => ({ default: module.OrganizationSection })));
const NotificationsSection = lazyPart(() =>
  import('../../settings/notifications/NotificationsSection').then((module) => ({ default: module.NotificationsSection })),
);
const AccountSection = lazyPart(() => import('../../settings/account/AccountSection').then((module) => ({ default: module.AccountSection })));
const SecuritySection = lazyPart(() => import('../../settings/security/SecuritySection').then((module) => ({ default: module.SecuritySection })));
const AppearanceSection = lazyPart(() => import('../../settings/AppearanceSection').then((module) => ({ default: module.AppearanceSection })));
const StorageSection = lazyPart(() => import('../../settings/storage/StorageSection').then((module) => ({ default: module.StorageSection })));
const SubscriptionSection = lazyPart(() =>
  import('../../settings/subscription/SubscriptionSection').then((module) => ({ default: module.SubscriptionSection })),
);
const PaymentsSection = lazyPart(() => import('../../settings/payments/PaymentsSection').then((module) => ({ default: module.PaymentsSection })));
const GeneralSection = lazyPart(() => import('../../settings/GeneralSection').then((module) => ({ default: module.GeneralSection })));

/** The screen of each section, each loaded when first shown. */
export const sectionScreens: Record<SettingsSectionId, ComponentType<SettingsSectionProps>> = {
  account: AccountSection,
  organization: OrganizationSection,
  general: GeneralSection,
  security: SecuritySection,
  appearance: AppearanceSection,
  notifications: NotificationsSection,
  storage: StorageSection,
  subscription: SubscriptionSection,
  payments: PaymentsSection,
};

/** The sections offered to a user, and which one a requested name opens. */
export function listedSections(paymentAccess: boolean): SettingsSectionId[] {
  return SETTINGS_SECTIONS.filter((section) => section !== 'payments' || paymentAccess);
}

export function openSection(requested: string | null, listed: readonly SettingsSectionId[]): SettingsSectionId {
  const match = listed.find((section) => section === requested);
  if (match) return match;
  return requested === 'payments' ? 'subscription' : 'account';
}
