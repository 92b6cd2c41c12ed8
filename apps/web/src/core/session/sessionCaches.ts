/** Something holding one user's server data. */
export interface SessionCache {
  clear(): void;
}

const caches = new Set<SessionCache>();

/**
 * Registers a cache to be emptied whenever the signed-in user or organisation changes, so the
 * next user never sees the previous user's data. A cache registers when it is created, which may
 * be long after start-up (the query cache comes with the first signed-in screen).
 */
export function dropWithSession<T extends SessionCache>(cache: T): T {
  caches.add(cache);
  return cache;
}

/** Forgets a registered cache (tests, or a cache that is thrown away). */
export function keepAcrossSessions(cache: SessionCache): void {
  caches.delete(cache);
}

export function dropSessionCaches(): void {
  for (const cache of caches) cache.clear();
}
