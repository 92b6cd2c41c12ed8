import { useRef, type KeyboardEvent } from 'react';

const STEPS: Record<string, number> = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 };

/**
 * Keyboard movement inside a radio group: one member is in the tab order (the
 * selected one, else the first); arrow keys move the focus around the group,
 * Home and End jump to its ends. `onMove` lets a group select as it moves.
 */
export function useRovingFocus(count: number, selectedIndex: number, onMove?: (index: number) => void) {
  const items = useRef<(HTMLElement | null)[]>([]);
  const active = selectedIndex >= 0 ? selectedIndex : 0;

  const focusAt = (index: number) => {
    items.current[index]?.focus();
    onMove?.(index);
  };

  return {
    ref: (index: number) => (element: HTMLElement | null) => {
      items.current[index] = element;
    },
    tabIndex: (index: number) => (index === active ? 0 : -1),
    onKeyDown: (index: number) => (event: KeyboardEvent) => {
      if (count === 0) return;
      const step = STEPS[event.key];
      if (step !== undefined) focusAt((index + step + count) % count);
      else if (event.key === 'Home') focusAt(0);
      else if (event.key === 'End') focusAt(count - 1);
      else return;
      event.preventDefault();
    },
  };
}
