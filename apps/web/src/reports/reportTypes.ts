import type { DashboardScope } from '../dashboard/dashboardStats';
import type { IconName } from '../core/ui/icons';

export type ReportType = 'reminders' | 'tasks' | 'overview';

export const REPORT_TYPES: readonly { type: ReportType; icon: IconName }[] = [
  { type: 'reminders', icon: 'notification.bell' },
  { type: 'tasks', icon: 'nav.tasks' },
  { type: 'overview', icon: 'nav.dashboard' },
];

/** "tasks-report.pdf", "overview-global-report.pdf". */
export const reportFileName = (type: ReportType, scope: DashboardScope): string => `${type}${type === 'overview' ? `-${scope}` : ''}-report.pdf`;

/** The overview opens on the widest scope the profile may see (the offered list runs narrow to wide). */
export function reportScope(chosen: DashboardScope | null, offered: readonly DashboardScope[]): DashboardScope {
  return chosen && offered.includes(chosen) ? chosen : (offered[offered.length - 1] ?? 'personal');
}
