export const AUTHOR_COLOURS = ['primary', 'secondary', 'info', 'success', 'warning', 'error'] as const;
export type AuthorColour = (typeof AUTHOR_COLOURS)[number];

/** A stable colour per author (or "system"), from an unsigned 32-bit hash of the name. */
export function authorColour(name: string | null): AuthorColour {
  let hash = 0;
  for (const unit of (name ?? 'system').split('')) hash = (Math.imul(hash, 31) + unit.charCodeAt(0)) >>> 0;
  return AUTHOR_COLOURS[hash % AUTHOR_COLOURS.length]!;
}
