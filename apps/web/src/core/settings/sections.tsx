import Typography from '@mui/material/Typography';
import { lazy, type ComponentType } from 'react';
import { useTranslation } from 'react-i18next';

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

function SectionTitle({ section }: { section: SettingsSectionId }) {
  const { t } = useTranslation();
  return (
    <Typography variant="h6" component="h2">
      {t(`settings.sections.${section}`)}
    </Typography>
  );
}

const titleOnly = (section: SettingsSectionId): ComponentType<SettingsSectionProps> =>
  function PendingSection() {
    return <SectionTitle section={section} />;
  };

const OrganizationSection = lazy(() => import('../../settings/OrganizationSection').then((module) => ({ default: module.OrganizationSection })));
const NotificationsSection = lazy(() =>
  import('../../settings/notifications/NotificationsSection').then((module) => ({ default: module.NotificationsSection })),
);
const AccountSection = lazy(() => import('../../settings/account/AccountSection').then((module) => ({ default: module.AccountSection })));
const SecuritySection = lazy(() => import('../../settings/security/SecuritySection').then((module) => ({ default: module.SecuritySection })));
const AppearanceSection = lazy(() => import('../../settings/AppearanceSection').then((module) => ({ default: module.AppearanceSection })));
const StorageSection = lazy(() => import('../../settings/storage/StorageSection').then((module) => ({ default: module.StorageSection })));
const GeneralSection = lazy(() => import('../../settings/GeneralSection').then((module) => ({ default: module.GeneralSection })));

/** The screen of each section; the sections' own screens take their place here as they are built. */
export const sectionScreens: Record<SettingsSectionId, ComponentType<SettingsSectionProps>> = {
  ...(Object.fromEntries(SETTINGS_SECTIONS.map((section) => [section, titleOnly(section)])) as Record<SettingsSectionId, ComponentType<SettingsSectionProps>>),
  organization: OrganizationSection,
  general: GeneralSection,
  notifications: NotificationsSection,
  account: AccountSection,
  security: SecuritySection,
  appearance: AppearanceSection,
  storage: StorageSection,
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
