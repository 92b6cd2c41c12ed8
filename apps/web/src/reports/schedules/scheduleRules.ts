import type { DashboardScope } from '../../dashboard/dashboardStats';
import { reportScope, type ReportType } from '../reportTypes';
import type { Frequency, ReportSchedule, ScheduleBody } from './scheduleApi';

type Translate = (key: string, values?: Record<string, unknown>) => string;

export const FREQUENCIES: readonly Frequency[] = ['daily', 'weekly', 'monthly'];
export const HOURS: readonly number[] = Array.from({ length: 24 }, (_, hour) => hour);
export const WEEKDAYS: readonly number[] = [1, 2, 3, 4, 5, 6, 7];
export const MONTH_DAYS: readonly number[] = Array.from({ length: 28 }, (_, index) => index + 1);

/** "07:00". */
export const hourLabel = (hour: number): string => `${String(hour).padStart(2, '0')}:00`;

/** "Weekly · Monday 08:00 · Whole organization · 2 recipients". */
export function summaryLine(schedule: Pick<ReportSchedule, 'frequency' | 'dayOfWeek' | 'dayOfMonth' | 'hour' | 'reportType' | 'scope' | 'recipients'>, t: Translate): string {
  const parts = [t(`reports.frequencies.${schedule.frequency}`)];
  const hour = hourLabel(schedule.hour);
  if (schedule.frequency === 'weekly' && schedule.dayOfWeek) parts.push(`${t(`reports.weekdays.${schedule.dayOfWeek}`)} ${hour}`);
  else if (schedule.frequency === 'monthly' && schedule.dayOfMonth) parts.push(`${t('reports.dayN', { day: schedule.dayOfMonth })} ${hour}`);
  else parts.push(hour);
  if (schedule.reportType === 'overview' && schedule.scope) parts.push(t(`dashboard.scope.${schedule.scope}`));
  parts.push(`${schedule.recipients.length} ${t('reports.schedule.recipientsShort')}`);
  return parts.join(' · ');
}

/**
 * Who the report goes to, recomputed whenever the allowed list, the edited schedule or the user's
 * address changes: the stored recipients that are still allowed; else the user's own address when
 * it is allowed (or nothing is listed yet); else the first allowed address as written.
 */
export function recipientsFor(allowed: readonly string[], editing: readonly string[] | null, ownEmail: string | null | undefined): string[] {
  const allowedLower = new Set(allowed.map((address) => address.toLowerCase()));
  if (editing) {
    const kept = [...new Set(editing.map((address) => address.toLowerCase()))].filter((address) => allowedLower.has(address));
    if (kept.length > 0) return kept;
  }
  const own = ownEmail?.trim().toLowerCase();
  if (own && (allowed.length === 0 || allowedLower.has(own))) return [own];
  return allowed.length > 0 ? [allowed[0]!] : [];
}

export interface ScheduleForm {
  name: string;
  reportType: ReportType;
  scope: DashboardScope;
  frequency: Frequency;
  hour: number;
  dayOfWeek: number;
  dayOfMonth: number;
  isActive: boolean;
}

/** A new schedule: the overview of the widest scope offered, weekly on Monday at 08:00. */
export function formFor(schedule: ReportSchedule | null, offered: readonly DashboardScope[]): ScheduleForm {
  if (!schedule) {
    return { name: '', reportType: 'overview', scope: reportScope(null, offered), frequency: 'weekly', hour: 8, dayOfWeek: 1, dayOfMonth: 1, isActive: true };
  }
  return {
    name: schedule.name,
    reportType: schedule.reportType,
    scope: reportScope(schedule.scope, offered),
    frequency: schedule.frequency,
    hour: schedule.hour,
    dayOfWeek: schedule.dayOfWeek ?? 1,
    dayOfMonth: schedule.dayOfMonth ?? 1,
    isActive: schedule.isActive,
  };
}

/** The saved body: the day that applies (the other null), the scope only for the overview, the display zone. */
export function bodyOf(form: ScheduleForm, recipients: readonly string[], displayZone: string): ScheduleBody {
  return {
    name: form.name.trim(),
    reportType: form.reportType,
    ...(form.reportType === 'overview' ? { scope: form.scope } : {}),
    frequency: form.frequency,
    hour: form.hour,
    dayOfWeek: form.frequency === 'weekly' ? form.dayOfWeek : null,
    dayOfMonth: form.frequency === 'monthly' ? form.dayOfMonth : null,
    recipients: [...recipients],
    timezone: displayZone,
    isActive: form.isActive,
  };
}
