import { http, unwrap } from '../core/api/http';
import type { DashboardScope } from '../dashboard/dashboardStats';

export const reportKeys = { analytics: (scope: DashboardScope) => ['reports', 'analytics', scope] as const };

export const ANALYTICS_STALE_MS = 30_000;

export const fetchAnalytics = (scope: DashboardScope, signal?: AbortSignal) =>
  unwrap<unknown>(http.get('/dashboard/stats', { params: { scope, breakdown: 1 }, signal }));
