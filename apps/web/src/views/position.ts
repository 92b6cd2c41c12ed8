/**
 * Where an item dropped between two neighbours goes: halfway between them, one past the only
 * neighbour, or 0 in an empty lane. Positions are plain numbers and may become fractional.
 */
export function positionBetween(above: number | null | undefined, below: number | null | undefined): number {
  const p = typeof above === 'number' && Number.isFinite(above) ? above : null;
  const n = typeof below === 'number' && Number.isFinite(below) ? below : null;
  if (p !== null && n !== null) return (p + n) / 2;
  if (p !== null) return p + 1;
  if (n !== null) return n - 1;
  return 0;
}

/** Whether a position computed between two neighbours really lies strictly between them. */
export function fitsBetween(position: number, above: number | null | undefined, below: number | null | undefined): boolean {
  const p = typeof above === 'number' && Number.isFinite(above) ? above : null;
  const n = typeof below === 'number' && Number.isFinite(below) ? below : null;
  return (p === null || position > p) && (n === null || position < n);
}

export interface PositionChange {
  id: string;
  position: number;
}

/**
 * The writes that place `movedId` at `targetIndex` of a lane (listed in its order, the moved item
 * left out). Normally one write, the position between the new neighbours; when equal neighbours
 * (or a gap bisected to its end) leave no number strictly between them, the lane is renumbered in
 * whole steps first, one write per item whose position changes, so the drop is never silently lost.
 */
export function dropWrites(
  lane: readonly { id: string; position: number }[],
  movedId: string,
  targetIndex: number,
): PositionChange[] {
  const others = lane.filter((item) => item.id !== movedId);
  const index = Math.max(0, Math.min(targetIndex, others.length));
  const above = others[index - 1]?.position;
  const below = others[index]?.position;
  const position = positionBetween(above, below);
  if (fitsBetween(position, above, below)) return [{ id: movedId, position }];
  const order = [...others.slice(0, index).map((item) => item.id), movedId, ...others.slice(index).map((item) => item.id)];
  const before = new Map(lane.map((item) => [item.id, item.position]));
  return order.map((id, step) => ({ id, position: step })).filter(({ id, position: next }) => before.get(id) !== next);
}
