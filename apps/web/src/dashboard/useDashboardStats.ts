import { keepPreviousData, useQuery } from '@tanstack/react-query';
import { useMemo } from 'react';
import { http, unwrap } from '../core/api/http';
import { dashboardKeys, emptyStats, parseStats, type DashboardScope, type DashboardStats } from './dashboardStats';

export const dashboardApi = {
  stats: (scope: DashboardScope, signal?: AbortSignal) =>
    unwrap<unknown>(http.get('/dashboard/stats', { params: { scope }, signal })),
};

export interface ScopeFigures {
  stats: DashboardStats;
  /** No answer has arrived yet for any scope. */
  firstLoad: boolean;
  /** The chosen scope's request failed: its figures are its defaults, or its own last answer. */
  failed: boolean;
  refresh(): void;
}

/**
 * The figures of one scope. While a newly chosen scope loads, the previous scope's figures stay; but
 * once that request fails, the screen must not go on showing another scope's figures under this
 * scope's name, so it shows this scope's defaults.
 */
export function useDashboardStats(scope: DashboardScope, displayZone: string): ScopeFigures {
  const query = useQuery({
    queryKey: dashboardKeys.stats(scope),
    queryFn: ({ signal }) => dashboardApi.stats(scope, signal),
    placeholderData: keepPreviousData,
  });
  const borrowed = query.isPlaceholderData;
  const { data, isError, isPending, refetch } = query;
  const source = isError && borrowed ? undefined : data;
  // A placeholder was parsed for its own scope; its load dimension is re-checked against this one.
  const stats = useMemo(() => (source === undefined ? emptyStats(displayZone, scope) : parseStats(source, displayZone, scope)), [source, displayZone, scope]);
  return { stats, firstLoad: isPending && !borrowed, failed: isError, refresh: () => void refetch() };
}
