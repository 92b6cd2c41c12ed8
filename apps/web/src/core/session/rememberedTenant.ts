/** The only part of the session kept on the device: which organisation the user last worked in. */
const KEY = 'tenant_public_id';

export function readRememberedTenant(): string | null {
  try {
    return localStorage.getItem(KEY) || null;
  } catch {
    return null;
  }
}

export function rememberTenant(tenantPublicId: string | null | undefined): void {
  if (!tenantPublicId) return;
  try {
    localStorage.setItem(KEY, tenantPublicId);
  } catch {
    // Storage may be unavailable (private mode); the session still works for this page.
  }
}

export function forgetTenant(): void {
  try {
    localStorage.removeItem(KEY);
  } catch {
    // As above.
  }
}
