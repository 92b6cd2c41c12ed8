import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { http, unwrap } from '../core/api/http';

export const VIEW_TYPES = ['list', 'board', 'calendar', 'timeline', 'table'] as const;
export type ViewType = (typeof VIEW_TYPES)[number];
export type ViewScope = 'reminders' | 'tasks';

/** Kept in this key order everywhere: configurations are compared by their JSON text. */
export interface ViewConfig {
  type: ViewType;
  groupBy: string;
  sort: { field: 'dueAtUtc'; direction: 'asc' };
  filters: Record<string, unknown>;
  columns: unknown[];
}

export interface SavedView {
  publicId: string;
  scope: ViewScope;
  name: string;
  isDefault: boolean;
  /** Missing means the viewer owns it. */
  isOwner?: boolean;
  config: ViewConfig;
}

/** "Current view" of a screen; `view=board|list` in the address sets the starting type. */
export function defaultConfig(scope: ViewScope, typeFromAddress?: string | null): ViewConfig {
  const type: ViewType = typeFromAddress === 'board' || typeFromAddress === 'list' ? typeFromAddress : 'list';
  return viewConfig({ type, groupBy: scope === 'tasks' ? 'status' : 'date' });
}

/** A configuration in the one key order, so equal configurations have equal JSON text. */
export function viewConfig(config: Pick<ViewConfig, 'type' | 'groupBy'> & Partial<ViewConfig>): ViewConfig {
  return {
    type: config.type,
    groupBy: config.groupBy,
    sort: config.sort ?? { field: 'dueAtUtc', direction: 'asc' },
    filters: config.filters ?? {},
    columns: config.columns ?? [],
  };
}

/** A saved view's configuration differs from the one shown: compared as JSON text with sorted keys. */
export function isDirty(saved: ViewConfig | null | undefined, current: ViewConfig): boolean {
  return saved !== null && saved !== undefined && canonicalJson(saved) !== canonicalJson(current);
}

function canonicalJson(value: unknown): string {
  return JSON.stringify(value, (_key, inner: unknown) =>
    inner && typeof inner === 'object' && !Array.isArray(inner)
      ? Object.fromEntries(Object.entries(inner as Record<string, unknown>).sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)))
      : inner,
  );
}

export const isOwned = (view: SavedView) => view.isOwner !== false;

export const savedViewsKey = (scope: ViewScope) => ['saved-views', scope] as const;

export const savedViewsApi = {
  list: (scope: ViewScope) => unwrap<SavedView[]>(http.get('/views', { params: { scope } })),
  create: (body: { scope: ViewScope; name: string; isDefault: boolean; config: ViewConfig }) =>
    unwrap<SavedView>(http.post('/views', { ...body, name: body.name.trim() })),
  rename: (id: string, name: string) => unwrap<SavedView>(http.patch(`/views/${encodeURIComponent(id)}`, { name: name.trim() })),
  makeDefault: (id: string) => unwrap<SavedView>(http.post(`/views/${encodeURIComponent(id)}/default`, {})),
  remove: (id: string) => http.delete(`/views/${encodeURIComponent(id)}`),
};

/** The viewer's saved views of a screen: always refetched when a screen shows them. */
export function useSavedViews(scope: ViewScope) {
  return useQuery({ queryKey: savedViewsKey(scope), queryFn: () => savedViewsApi.list(scope), staleTime: 0, refetchOnMount: 'always' });
}

export function useSavedViewMutations(scope: ViewScope) {
  const client = useQueryClient();
  const onSettled = () => client.invalidateQueries({ queryKey: savedViewsKey(scope) });
  return {
    create: useMutation({ mutationFn: savedViewsApi.create, onSettled }),
    rename: useMutation({ mutationFn: ({ id, name }: { id: string; name: string }) => savedViewsApi.rename(id, name), onSettled }),
    makeDefault: useMutation({ mutationFn: savedViewsApi.makeDefault, onSettled }),
    remove: useMutation({ mutationFn: savedViewsApi.remove, onSettled }),
  };
}

/**
 * The view a screen starts with, once its saved views have loaded: the one remembered for the
 * screen, else the default one; null means "Current view".
 */
export function restoredView(views: readonly SavedView[], remembered: string | undefined): SavedView | null {
  return views.find((view) => view.publicId === remembered) ?? (remembered === '' ? null : views.find((view) => view.isDefault) ?? null);
}
