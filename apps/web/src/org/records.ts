export type RoleName = 'tenant_owner' | 'admin' | 'manager' | 'member' | 'guest';

export type ThemeMode = 'light' | 'dark' | 'system';
export type DateFormatPreference = 'auto' | 'DD/MM/YYYY' | 'MM/DD/YYYY' | 'YYYY-MM-DD';
export type TimeFormatPreference = 'auto' | '12h' | '24h';

export interface NotificationSounds {
  enabled: boolean;
  volume: number;
  events: Record<string, string | null>;
}

export interface DoNotDisturb {
  enabled: boolean;
  windows: { start: string; end: string }[];
  allowCritical: boolean;
}

export interface ActiveContext {
  groupId?: string | null;
  teamId?: string | null;
  view?: string | null;
}

export interface Preferences {
  language: 'es' | 'en';
  themeMode: ThemeMode;
  themeId: string;
  density: 'compact' | 'comfortable';
  dateFormat: DateFormatPreference;
  timeFormat: TimeFormatPreference;
  notificationTone: string;
  defaultLanding: string;
  emailNotifications: boolean;
  digestEnabled: boolean;
  digestHour: number;
  inAppNotifications: boolean;
  desktopNotifications: boolean;
  mobileNotifications: boolean;
  webPushNotifications: boolean;
  notificationSounds: NotificationSounds;
  notificationEvents: Record<string, { enabled: boolean }>;
  dnd: DoNotDisturb;
  activeViews: Record<string, string>;
  panelActive: Record<string, string>;
  activeContext: ActiveContext | null;
}

export interface Profile {
  name: string;
  email: string;
  phone: string | null;
  locale: string | null;
  avatarUrl: string | null;
  roles: RoleName[];
  isSuperAdmin: boolean;
  isTenantOwner: boolean;
  mfaEnabled: boolean;
  timezone: string | null;
  timezoneOverride: string | null;
  tenantTimezone: string | null;
  preferences: Partial<Preferences>;
}

export type ProfileChanges = Partial<Pick<Profile, 'name' | 'phone' | 'locale' | 'avatarUrl'>> & {
  timezone?: string | null;
};

export interface TenantInfo {
  name: string;
  slug: string;
  inboundEmail: string | null;
  logoUrl: string | null;
  timezone: string | null;
  language: string;
  languageConfigured: boolean;
  ownerLanguage: string | null;
}

export type TenantInfoChanges = Partial<Pick<TenantInfo, 'name' | 'language' | 'timezone' | 'logoUrl'>>;

export interface WorkingDay {
  enabled: boolean;
  start: string;
  end: string;
}

/** Day 1 is Monday, 7 is Sunday. */
export type WeekDay = 1 | 2 | 3 | 4 | 5 | 6 | 7;

export interface TenantSettings {
  weekStartsOn: 0 | 1;
  weeklySchedule: Record<WeekDay, WorkingDay>;
}

export interface TenantSettingsChanges {
  weekStartsOn?: 0 | 1;
  weeklySchedule?: Partial<Record<WeekDay, Partial<WorkingDay>>>;
}
