import type { Preferences, TenantSettings, WorkingDay } from './records';

export const DEFAULT_PREFERENCES: Readonly<Preferences> = Object.freeze({
  language: 'es',
  themeMode: 'system',
  themeId: 'default',
  density: 'compact',
  dateFormat: 'auto',
  timeFormat: 'auto',
  notificationTone: 'melodic',
  defaultLanding: '/dashboard',
  emailNotifications: true,
  digestEnabled: false,
  digestHour: 7,
  inAppNotifications: true,
  desktopNotifications: true,
  mobileNotifications: true,
  webPushNotifications: false,
  notificationSounds: { enabled: true, volume: 0.7, events: {} },
  notificationEvents: {},
  dnd: { enabled: false, windows: [], allowCritical: true },
  activeViews: {},
  panelActive: {},
  activeContext: null,
});

/** Fields the server left out take their defaults. */
export function withDefaults(preferences: Partial<Preferences> | null | undefined): Preferences {
  return { ...DEFAULT_PREFERENCES, ...preferences };
}

const workday: WorkingDay = { enabled: true, start: '08:00', end: '17:00' };
const weekendDay: WorkingDay = { enabled: false, start: '09:00', end: '13:00' };

export const DEFAULT_TENANT_SETTINGS: Readonly<TenantSettings> = Object.freeze({
  weekStartsOn: 1,
  weeklySchedule: { 1: workday, 2: workday, 3: workday, 4: workday, 5: workday, 6: weekendDay, 7: weekendDay },
});
