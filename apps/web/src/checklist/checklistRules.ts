import type { ChecklistItem, ChecklistMode, Task } from '../work/records';
import { positionBetween } from '../views/position';

type Item = Pick<ChecklistItem, 'publicId' | 'done' | 'dependsOn'>;

/**
 * Whether an item must wait. `sequential`: for the item shown above it; `custom`: for every item it
 * depends on (an id that names no item here never gets done); `free`: never. A done item never waits.
 */
export function isLocked(item: Item, shown: readonly Item[], mode: ChecklistMode): boolean {
  if (item.done) return false;
  if (mode === 'sequential') {
    const at = shown.findIndex((candidate) => candidate.publicId === item.publicId);
    return at > 0 && !shown[at - 1]!.done;
  }
  if (mode === 'custom') {
    const done = new Set(shown.filter((candidate) => candidate.done).map((candidate) => candidate.publicId));
    return item.dependsOn.some((id) => !done.has(id));
  }
  return false;
}

/** A manager of the task, one of the item's assignees, or the task's assignee for an unassigned item. */
export function mayActOn(
  item: Pick<ChecklistItem, 'assignees'>,
  task: Pick<Task, 'assigneeOnly' | 'assignee'>,
  userId: string | null,
): boolean {
  if (!task.assigneeOnly) return true;
  if (!userId) return false;
  if (item.assignees.length > 0) return item.assignees.some((member) => member.publicId === userId);
  return task.assignee?.publicId === userId;
}

export const isDocumented = (item: Pick<ChecklistItem, 'comment' | 'attachments'>): boolean =>
  Boolean(item.comment && item.comment.trim()) || item.attachments.length > 0;

/** The task's own progress until the checklist has items; then the share done, halves rounded up. */
export function checklistPercentage(items: readonly Pick<ChecklistItem, 'done'>[], taskProgress: number): number {
  if (items.length === 0) return taskProgress;
  return Math.floor((items.filter((item) => item.done).length / items.length) * 100 + 0.5);
}

/**
 * The items `itemId` may depend on: every other item except those that already wait for it,
 * directly or through others, since depending on them would keep both waiting for ever.
 */
export function dependencyCandidates<T extends Item>(itemId: string, items: readonly T[]): T[] {
  const waitsFor = new Map(items.map((item) => [item.publicId, item.dependsOn]));
  const reachesItem = (start: string): boolean => {
    const seen = new Set<string>();
    const open = [start];
    while (open.length > 0) {
      const at = open.pop()!;
      if (at === itemId) return true;
      if (seen.has(at)) continue;
      seen.add(at);
      open.push(...(waitsFor.get(at) ?? []));
    }
    return false;
  };
  return items.filter((item) => item.publicId !== itemId && !reachesItem(item.publicId));
}

/**
 * Where an item dragged onto another lands: after it when moving down, before it when moving up.
 * Null when nothing moves (dropped on itself or on nothing).
 */
export function dropPosition(
  shown: readonly Pick<ChecklistItem, 'publicId' | 'position'>[],
  movedId: string,
  overId: string | null,
): { order: string[]; position: number } | null {
  const from = shown.findIndex((item) => item.publicId === movedId);
  const to = shown.findIndex((item) => item.publicId === overId);
  if (from < 0 || to < 0 || from === to) return null;
  const rest = shown.filter((item) => item.publicId !== movedId);
  // Without the moved item, index `to` is just after the target when moving down and is the
  // target itself when moving up: after it, or before it.
  const above = rest[to - 1]?.position;
  const below = rest[to]?.position;
  const order = rest.map((item) => item.publicId);
  order.splice(to, 0, movedId);
  return { order, position: positionBetween(above, below) };
}
