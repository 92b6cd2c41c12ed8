import type { StoreApi } from 'zustand/vanilla';
import type { SessionState } from './sessionStore';
import { needsRenewal, renewalDelay } from './tokenExpiry';

export interface RenewalScheduleDeps {
  store: StoreApi<SessionState>;
  freshToken(replacing?: string | null): Promise<string | null>;
  now(): number;
}

/** Keeps one renewal timer that follows every token change; returns the function that stops it. */
export function startRenewalSchedule(deps: RenewalScheduleDeps): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;

  const schedule = (token: string | null) => {
    clearTimeout(timer);
    timer = undefined;
    const delay = renewalDelay(token, deps.now());
    if (delay !== null) timer = setTimeout(() => void deps.freshToken(token), delay);
  };

  schedule(deps.store.getState().accessToken);
  const unsubscribe = deps.store.subscribe((state, previous) => {
    if (state.accessToken !== previous.accessToken) schedule(state.accessToken);
  });
  return () => {
    unsubscribe();
    clearTimeout(timer);
  };
}

/** A page that slept in the background may hold a token that expired meanwhile: renew on return. */
export function renewOnReturn(deps: RenewalScheduleDeps): () => void {
  const onVisibility = () => {
    const { status, accessToken } = deps.store.getState();
    if (document.visibilityState === 'visible' && status === 'authenticated' && needsRenewal(accessToken, deps.now())) {
      void deps.freshToken();
    }
  };
  document.addEventListener('visibilitychange', onVisibility);
  return () => document.removeEventListener('visibilitychange', onVisibility);
}
