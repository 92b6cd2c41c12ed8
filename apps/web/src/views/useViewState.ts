import { useEffect, useRef, useState } from 'react';
import { changePreferences, profileStore, useProfile } from '../org/profileStore';
import { defaultConfig, isDirty, restoredView, useSavedViewMutations, useSavedViews, type SavedView, type ViewConfig, type ViewScope, type ViewType } from './savedViews';

export interface ViewState {
  views: SavedView[];
  loadError: boolean;
  selectedId: string | null;
  config: ViewConfig;
  dirty: boolean;
  select(id: string | null): void;
  setType(type: ViewType): void;
  setGroupBy(groupBy: string): void;
  saveAs(values: { name: string; isDefault: boolean }): Promise<unknown>;
  rename(id: string, name: string): Promise<unknown>;
  makeDefault(id: string): void;
  remove(id: string): void;
}

/** The remembered view of a screen is stored in the whole map, so the other screen's entry stays. */
function remember(scope: ViewScope, id: string): void {
  const activeViews = { ...profileStore.getState().preferences.activeViews, [scope]: id };
  void changePreferences({ activeViews }).catch(() => undefined);
}

/**
 * A screen's saved views and the view it shows: restored once per visit (the remembered view,
 * else the default one), changed by type and group-by without touching the saved view, and saved
 * only as a new view.
 */
export function useViewState(scope: ViewScope, typeFromAddress?: string | null): ViewState {
  const query = useSavedViews(scope);
  const mutations = useSavedViewMutations(scope);
  const remembered = useProfile((state) => (state.status === 'ready' ? state.preferences.activeViews[scope] : undefined));
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [config, setConfig] = useState(() => defaultConfig(scope, typeFromAddress));
  const restored = useRef(false);
  const views = query.data ?? [];

  useEffect(() => {
    if (restored.current || views.length === 0) return;
    restored.current = true;
    const view = restoredView(views, remembered);
    if (view) {
      setSelectedId(view.publicId);
      setConfig(view.config);
    }
  }, [views, remembered]);

  const selected = views.find((view) => view.publicId === selectedId) ?? null;
  const select = (id: string | null) => {
    const view = views.find((candidate) => candidate.publicId === id) ?? null;
    setSelectedId(view?.publicId ?? null);
    setConfig(view ? view.config : defaultConfig(scope));
    remember(scope, view?.publicId ?? '');
  };

  return {
    views,
    loadError: query.isError,
    selectedId: selected?.publicId ?? null,
    config,
    dirty: isDirty(selected?.config, config),
    select,
    setType: (type) => setConfig((current) => ({ ...current, type })),
    setGroupBy: (groupBy) => setConfig((current) => ({ ...current, groupBy })),
    saveAs: async ({ name, isDefault }) => {
      const view = await mutations.create.mutateAsync({ scope, name, isDefault, config });
      setSelectedId(view.publicId);
      setConfig(view.config);
      remember(scope, view.publicId);
    },
    rename: (id, name) => mutations.rename.mutateAsync({ id, name }),
    makeDefault: (id) => mutations.makeDefault.mutate(id),
    remove: (id) =>
      mutations.remove.mutate(id, {
        onSuccess: () => {
          if (id === selectedId) select(null);
        },
      }),
  };
}
