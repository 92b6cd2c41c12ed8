import { http, unwrap } from '../../core/api/http';
import type { DashboardScope } from '../../dashboard/dashboardStats';
import type { ReportType } from '../reportTypes';

export type Frequency = 'daily' | 'weekly' | 'monthly';

export interface ReportSchedule {
  publicId: string;
  name: string;
  reportType: ReportType;
  scope: DashboardScope | null;
  frequency: Frequency;
  hour: number;
  dayOfWeek: number | null;
  dayOfMonth: number | null;
  recipients: string[];
  timezone: string;
  isActive: boolean;
  nextRunAt: string | null;
  lastRunAt: string | null;
  lastRunStatus: 'sent' | 'failed' | null;
  lastError: string | null;
}

/** What the dialog saves; `scope` is left out for reminders and tasks. */
export type ScheduleBody = Pick<ReportSchedule, 'name' | 'reportType' | 'frequency' | 'hour' | 'dayOfWeek' | 'dayOfMonth' | 'recipients' | 'timezone' | 'isActive'> & {
  scope?: DashboardScope;
};

export interface RunResult {
  status: 'sent' | 'failed';
  message: string | null;
  recipients: number;
}

export const scheduleKeys = {
  all: ['report-schedules'] as const,
  recipients: ['report-schedules', 'recipients'] as const,
};

/** The allowed list is read only while the dialog is open, and kept this long. */
export const RECIPIENTS_STALE_MS = 60_000;

const base = '/report-schedules';

export const scheduleApi = {
  list: (signal?: AbortSignal) => unwrap<ReportSchedule[]>(http.get(base, { signal })),
  recipients: (signal?: AbortSignal) => unwrap<string[]>(http.get(`${base}/recipients`, { signal })),
  create: (body: ScheduleBody) => unwrap<ReportSchedule>(http.post(base, body)),
  update: (id: string, body: ScheduleBody | { isActive: boolean }) => unwrap<ReportSchedule>(http.patch(`${base}/${encodeURIComponent(id)}`, body)),
  remove: (id: string) => unwrap<null>(http.delete(`${base}/${encodeURIComponent(id)}`)),
  run: (id: string) => unwrap<RunResult>(http.post(`${base}/${encodeURIComponent(id)}/run`, {})),
};
