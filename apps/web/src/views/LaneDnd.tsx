import {
  closestCenter,
  DndContext,
  KeyboardSensor,
  PointerSensor,
  TouchSensor,
  useDroppable,
  useSensor,
  useSensors,
  type Announcements,
  type DragEndEvent,
} from '@dnd-kit/core';
import { sortableKeyboardCoordinates, SortableContext, useSortable, verticalListSortingStrategy } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import Box from '@mui/material/Box';
import IconButton from '@mui/material/IconButton';
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { AppIcon } from '../core/ui/icons';
import { dragId, laneEndId, parseDragId, resolveDrop, type ReorderEvent } from './dropResolution';
import type { Lane, ViewItem } from './viewItem';

export interface LaneDndProps {
  lanes: readonly Lane[];
  /** Whether the screen can move an item from one lane to another (a status, a date); reordering inside a lane always works. */
  canMoveTo?(itemId: string, fromLaneKey: string, toLaneKey: string): boolean;
  onReorder(event: ReorderEvent): void;
  children: ReactNode;
}

/**
 * Drag and drop of items between and inside lanes, by mouse, touch and keyboard (Space picks an
 * item up by its handle, the arrows move it, Space drops it, Escape cancels), with spoken
 * announcements in the interface language.
 */
export function LaneDnd({ lanes, canMoveTo = (_id, from, to) => from === to, onReorder, children }: LaneDndProps) {
  const { t } = useTranslation();
  const sensors = useSensors(
    useSensor(PointerSensor, { activationConstraint: { distance: 5 } }),
    useSensor(TouchSensor, { activationConstraint: { delay: 200, tolerance: 5 } }),
    useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }),
  );
  const titleOf = (id: string | number | undefined) => {
    const target = id === undefined ? null : parseDragId(String(id));
    if (!target) return '';
    const lane = lanes.find((candidate) => candidate.key === target.laneKey);
    return target.kind === 'item' ? (lane?.items.find((item) => item.id === target.itemId)?.title ?? '') : (lane?.label ?? '');
  };
  const describeOver = (activeId: string | number, overId: string | number | undefined) => {
    const over = overId === undefined ? null : parseDragId(String(overId));
    if (!over) return t('views.dnd.notMoved', { title: titleOf(activeId) });
    if (String(overId) === String(activeId)) return t('views.dnd.pickedUp', { title: titleOf(activeId) });
    return over.kind === 'lane'
      ? t('views.dnd.overLane', { title: titleOf(activeId), lane: titleOf(overId) })
      : t('views.dnd.overItem', { title: titleOf(activeId), target: titleOf(overId) });
  };
  const announcements: Announcements = {
    onDragStart: ({ active }) => t('views.dnd.pickedUp', { title: titleOf(active.id) }),
    onDragOver: ({ active, over }) => describeOver(active.id, over?.id),
    onDragEnd: ({ active, over }) =>
      resolveDrop(lanes, String(active.id), over ? String(over.id) : null, canMoveTo)
        ? t('views.dnd.dropped', { title: titleOf(active.id) })
        : t('views.dnd.notMoved', { title: titleOf(active.id) }),
    onDragCancel: ({ active }) => t('views.dnd.cancelled', { title: titleOf(active.id) }),
  };
  const onDragEnd = ({ active, over }: DragEndEvent) => {
    const event = resolveDrop(lanes, String(active.id), over ? String(over.id) : null, canMoveTo);
    if (event) onReorder(event);
  };
  return (
    <DndContext
      sensors={sensors}
      collisionDetection={closestCenter}
      onDragEnd={onDragEnd}
      accessibility={{ announcements, screenReaderInstructions: { draggable: t('views.dnd.instructions') } }}
    >
      {children}
    </DndContext>
  );
}

/** The items of one lane in drag order, ending in the free zone that makes a dropped item last. */
export function SortableLane({ lane, children, minHeight = 24 }: { lane: Lane; children: ReactNode; minHeight?: number }) {
  const { t } = useTranslation();
  const end = useDroppable({ id: laneEndId(lane.key) });
  return (
    <SortableContext items={[...lane.items.map((item) => dragId(lane.key, item.id)), laneEndId(lane.key)]} strategy={verticalListSortingStrategy}>
      {children}
      <Box
        ref={end.setNodeRef}
        aria-label={t('views.dnd.laneEnd', { lane: lane.label })}
        sx={{ minHeight, borderRadius: 1, bgcolor: end.isOver ? 'action.hover' : undefined }}
      />
    </SortableContext>
  );
}

/** One draggable item: the handle starts a drag by pointer or keyboard; the rest of the row stays clickable. */
export function SortableItem({ laneKey, item, children }: { laneKey: string; item: ViewItem; children: ReactNode }) {
  const { t } = useTranslation();
  const sortable = useSortable({ id: dragId(laneKey, item.id) });
  return (
    <Box
      ref={sortable.setNodeRef}
      sx={{
        display: 'flex',
        alignItems: 'center',
        gap: 0.5,
        transform: CSS.Transform.toString(sortable.transform),
        transition: sortable.transition,
        opacity: sortable.isDragging ? 0.5 : 1,
      }}
    >
      <IconButton
        size="small"
        aria-label={t('views.dnd.handle', { title: item.title })}
        {...sortable.attributes}
        {...sortable.listeners}
        ref={sortable.setActivatorNodeRef}
        sx={{ cursor: 'grab', touchAction: 'none' }}
      >
        <AppIcon name="action.drag" fontSize="small" />
      </IconButton>
      <Box sx={{ flex: 1, minWidth: 0 }}>{children}</Box>
    </Box>
  );
}
