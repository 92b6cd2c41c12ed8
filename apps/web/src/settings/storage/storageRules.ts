const MIB = 1_048_576;
export const NEAR_LIMIT_PERCENT = 90;

/**
 * How full the organisation's storage is, 0–100. Unlimited (negative) is never full; a limit of
 * 0 MB is full, since every upload is refused.
 */
export function usagePercent(usedBytes: number, effectiveMb: number): number {
  if (effectiveMb < 0) return 0;
  if (effectiveMb === 0) return 100;
  return Math.min(100, (usedBytes / (effectiveMb * MIB)) * 100);
}

export const isNearLimit = (usedBytes: number, effectiveMb: number) => usagePercent(usedBytes, effectiveMb) >= NEAR_LIMIT_PERCENT;

/** The page to show once the total has changed: the last one that still has rows. */
export function pageWithin(page: number, totalItems: number, limit: number): number {
  const last = Math.max(0, Math.ceil(totalItems / limit) - 1);
  return Math.min(page, last);
}

/** "26–50" of a page, or "0–0" for none. */
export function pageRange(page: number, limit: number, totalItems: number): { from: number; to: number } {
  if (totalItems === 0) return { from: 0, to: 0 };
  return { from: page * limit + 1, to: Math.min(totalItems, (page + 1) * limit) };
}
