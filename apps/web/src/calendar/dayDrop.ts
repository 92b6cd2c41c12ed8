import type { DragEvent } from 'react';

/**
 * A day that accepts dropped items of one drag type: other drags (files, text, another grid's
 * chips) pass over it untouched.
 */
export function dayDropHandlers(dragType: string | undefined, onDrop: ((id: string) => void) | undefined) {
  if (!dragType || !onDrop) return {};
  return {
    onDragOver: (event: DragEvent<HTMLElement>) => {
      if (!event.dataTransfer.types.includes(dragType)) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'move';
    },
    onDrop: (event: DragEvent<HTMLElement>) => {
      const id = event.dataTransfer.getData(dragType);
      if (!id) return;
      event.preventDefault();
      onDrop(id);
    },
  };
}
