/** Expiry of a JWT in epoch milliseconds, read from its `exp` claim; null when it cannot be read. */
export function tokenExpiry(token: string | null | undefined): number | null {
  const payload = token?.split('.')[1];
  if (!payload) return null;
  try {
    const base64 = payload.replace(/-/g, '+').replace(/_/g, '/');
    const padded = base64 + '='.repeat((4 - (base64.length % 4)) % 4);
    const claims: unknown = JSON.parse(atob(padded));
    const exp = (claims as { exp?: unknown } | null)?.exp;
    return typeof exp === 'number' && Number.isFinite(exp) ? exp * 1000 : null;
  } catch {
    return null;
  }
}

/** A token closer than this to its expiry is renewed before use. */
export const RENEWAL_MARGIN_MS = 60_000;

const RENEWAL_FLOOR_MS = 5_000;
/** setTimeout cannot wait longer than 2^31 − 1 ms. */
const RENEWAL_CEILING_MS = 2_147_483_647;

/** Delay before the scheduled renewal of a token, or null when none should be scheduled. */
export function renewalDelay(token: string | null | undefined, now: number): number | null {
  const expiry = tokenExpiry(token);
  if (expiry === null || expiry <= now) return null;
  return Math.min(Math.max((expiry - now) * 0.8, RENEWAL_FLOOR_MS), RENEWAL_CEILING_MS);
}

/** Whether a token must be renewed before it is relied on: unknown expiry, or no more than the margin left. */
export function needsRenewal(token: string | null | undefined, now: number): boolean {
  const expiry = tokenExpiry(token);
  return expiry === null || expiry - now <= RENEWAL_MARGIN_MS;
}
