import { dropWrites, type PositionChange } from './position';
import type { Lane } from './viewItem';

/**
 * Drag ids name the lane too: grouped by tag, one item stands in several lanes, and each copy must
 * be its own draggable.
 */
const SEPARATOR = '\u0000';
export const dragId = (laneKey: string, itemId: string) => `item${SEPARATOR}${laneKey}${SEPARATOR}${itemId}`;
/** The free end of a lane: a drop there makes the item the lane's last. */
export const laneEndId = (laneKey: string) => `lane${SEPARATOR}${laneKey}`;

type Target = { kind: 'item'; laneKey: string; itemId: string } | { kind: 'lane'; laneKey: string };

export function parseDragId(id: string): Target | null {
  const [kind, laneKey, itemId] = id.split(SEPARATOR);
  if (kind === 'item' && laneKey !== undefined && itemId !== undefined) return { kind, laneKey, itemId };
  if (kind === 'lane' && laneKey !== undefined) return { kind, laneKey };
  return null;
}

export interface ReorderEvent {
  itemId: string;
  toLaneKey: string;
  beforeId: string | null;
  afterId: string | null;
  position: number;
  /** Every position write, the moved item's among them; several when the lane had to be renumbered. */
  writes: PositionChange[];
}

/**
 * What a drop means: onto an item, the dragged item goes just before it in that item's lane; onto
 * a lane's free end, it becomes that lane's last. Nothing for a drop outside, onto itself, back
 * where it was, or into another lane the screen cannot move it to.
 */
export function resolveDrop(
  lanes: readonly Lane[],
  activeId: string,
  overId: string | null | undefined,
  canMoveTo: (itemId: string, fromLaneKey: string, toLaneKey: string) => boolean,
): ReorderEvent | null {
  const active = parseDragId(activeId);
  const over = overId ? parseDragId(overId) : null;
  if (!active || active.kind !== 'item' || !over || overId === activeId) return null;
  if (over.laneKey !== active.laneKey && !canMoveTo(active.itemId, active.laneKey, over.laneKey)) return null;
  const lane = lanes.find((candidate) => candidate.key === over.laneKey);
  if (!lane) return null;
  const others = lane.items.filter((item) => item.id !== active.itemId);
  const index = over.kind === 'lane' ? others.length : others.findIndex((item) => item.id === over.itemId);
  if (index < 0) return null;
  if (over.laneKey === active.laneKey && lane.items.findIndex((item) => item.id === active.itemId) === index) return null;
  const writes = dropWrites(lane.items, active.itemId, index);
  const moved = writes.find((write) => write.id === active.itemId);
  return {
    itemId: active.itemId,
    toLaneKey: over.laneKey,
    beforeId: others[index - 1]?.id ?? null,
    afterId: others[index]?.id ?? null,
    position: moved?.position ?? 0,
    writes,
  };
}
