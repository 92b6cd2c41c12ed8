// Local storage can be unavailable (blocked storage, private modes); a device
// choice that cannot be read or written must never stop the client.

export function readLocalPreference(key: string): string | null {
  try {
    return globalThis.localStorage?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

export function writeLocalPreference(key: string, value: string): void {
  try {
    globalThis.localStorage?.setItem(key, value);
  } catch {
    // The choice still applies for this page's lifetime.
  }
}
