import { useStore } from 'zustand';
import { createStore } from 'zustand/vanilla';

export const SIDEBAR_STORAGE_KEY = 'voran-sidebar-collapsed';

/** Only "true" collapses; anything else, or storage that cannot be read, leaves the navigation open. */
export function readSidebarCollapsed(storage: Pick<Storage, 'getItem'> | undefined = globalThis.localStorage): boolean {
  try {
    return storage?.getItem(SIDEBAR_STORAGE_KEY) === 'true';
  } catch {
    return false;
  }
}

// Read when the module loads, so the frame's first paint already has the remembered width.
const sidebarStore = createStore(() => ({ collapsed: readSidebarCollapsed() }));

export function useSidebarCollapsed(): boolean {
  return useStore(sidebarStore, (state) => state.collapsed);
}

export function toggleSidebarCollapsed(): void {
  const collapsed = !sidebarStore.getState().collapsed;
  sidebarStore.setState({ collapsed });
  try {
    localStorage.setItem(SIDEBAR_STORAGE_KEY, String(collapsed));
  } catch {
    // Without storage the choice simply lasts until the page is reloaded.
  }
}
