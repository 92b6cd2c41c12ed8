import type { IconName } from '../ui/icons';

export interface NavTarget {
  to: string;
  labelKey: string;
  icon: IconName;
}

export const MAIN_ENTRIES: readonly NavTarget[] = [
  { to: '/dashboard', labelKey: 'nav.dashboard', icon: 'nav.dashboard' },
  { to: '/my', labelKey: 'nav.myWork', icon: 'nav.myWork' },
  { to: '/inbox', labelKey: 'nav.inbox', icon: 'nav.inbox' },
  { to: '/reminders', labelKey: 'nav.reminders', icon: 'nav.reminders' },
  { to: '/tasks', labelKey: 'nav.tasks', icon: 'nav.tasks' },
  { to: '/calendar', labelKey: 'nav.calendar', icon: 'nav.calendar' },
  { to: '/reports', labelKey: 'nav.reports', icon: 'nav.reports' },
];

export const ADMIN_ENTRY: NavTarget = { to: '/admin', labelKey: 'nav.admin', icon: 'nav.admin' };

export const ADMIN_SECTIONS: readonly NavTarget[] = [
  { to: '/admin/spaces', labelKey: 'nav.groups', icon: 'nav.groups' },
  { to: '/admin/teams', labelKey: 'nav.teams', icon: 'nav.teams' },
  { to: '/admin/users', labelKey: 'nav.users', icon: 'nav.users' },
];

export const SETTINGS_PATH = '/settings';

/** An entry covers its own page and everything below it, but not a longer name that merely starts the same. */
export function isEntrySelected(pathname: string, target: string): boolean {
  return pathname === target || pathname.startsWith(`${target}/`);
}

/** The administration section whose page the path is on, if any. */
export function selectedAdminSection(pathname: string): NavTarget | undefined {
  return ADMIN_SECTIONS.find((section) => pathname.startsWith(section.to));
}
