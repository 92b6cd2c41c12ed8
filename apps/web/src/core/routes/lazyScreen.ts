import { lazy, useSyncExternalStore, type ComponentType } from 'react';
import { allTexts } from '../i18n/setup';

let settledLoads = 0;
const listeners = new Set<() => void>();

function announceSettled(): void {
  // After React's own handlers: the lazy part must already count as loaded when the re-render comes.
  setTimeout(() => {
    settledLoads += 1;
    for (const listener of listeners) listener();
  }, 0);
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/**
 * A component whose code is fetched the first time it is shown. React retries a suspended part on
 * a low priority that any other update (the clock's tick, a toast's countdown) interrupts; on a
 * busy machine that retry could be put off forever and the spinner stay. So every settled load is
 * also announced, and the components that render lazy parts re-render at once on it (see
 * `useSettledLoads`).
 */
export function lazyPart<T extends ComponentType<any>>(load: () => Promise<{ default: T }>) {
  return lazy<T>(() => {
    const loading = load();
    loading.then(announceSettled, announceSettled);
    return loading;
  });
}

/**
 * How many lazy parts have finished loading (or failed). A component that renders lazy parts reads
 * it so that it renders again, without delay, once one of them is there.
 */
export function useSettledLoads(): number {
  return useSyncExternalStore(subscribe, () => settledLoads);
}

/**
 * A screen loaded with its route: its code and the libraries only it uses become a chunk of their
 * own, fetched the first time the route is shown. It is shown once the whole translation table is
 * there too (start-up loads only the first screen's texts before painting).
 */
export function lazyScreen<Module, Name extends keyof Module>(load: () => Promise<Module>, name: Name) {
  type Screen = Module[Name] extends ComponentType<any> ? Module[Name] : never;
  return lazyPart<Screen>(async () => {
    const [module] = await Promise.all([load(), allTexts()]);
    return { default: module[name] as Screen };
  });
}
