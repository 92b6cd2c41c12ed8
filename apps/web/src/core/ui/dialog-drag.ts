import { useCallback, useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';

/** Where a press never starts a drag: controls and anything marked `data-no-drag`. */
const NOT_A_HANDLE = [
  'button',
  'a',
  'input',
  'textarea',
  'select',
  'label',
  '[role="button"]',
  '[role="listbox"]',
  '[role="option"]',
  '[role="tab"]',
  '[contenteditable=""]',
  '[contenteditable="true"]',
  '[data-no-drag]',
].join(',');

/** How much of the dialog stays inside the window, so it can always be dragged back. */
const KEEP_VISIBLE = 64;

export interface Offset {
  x: number;
  y: number;
}

const ORIGIN: Offset = { x: 0, y: 0 };

function clamp(value: number, min: number, max: number): number {
  return Math.min(Math.max(value, min), max);
}

/**
 * Moving a dialog by its title bar. The drag follows the pointer by
 * translating the dialog and ends on release, cancel, window blur or a native
 * drag start; the position resets whenever the dialog closes.
 */
export function useDialogDrag(enabled: boolean, open: boolean) {
  const [offset, setOffset] = useState<Offset>(ORIGIN);
  const [dragging, setDragging] = useState(false);
  const endDrag = useRef<(() => void) | null>(null);

  useEffect(() => {
    if (!open) setOffset(ORIGIN);
  }, [open]);

  useEffect(() => {
    if (!enabled) endDrag.current?.();
  }, [enabled]);

  useEffect(() => () => endDrag.current?.(), []);

  const onPointerDown = useCallback(
    (event: ReactPointerEvent<HTMLElement>) => {
      if (!enabled || event.button !== 0 || event.pointerType === 'touch') return;
      const target = event.target as Element;
      if (target.closest(NOT_A_HANDLE)) return;
      const dialog = event.currentTarget.closest('[role="dialog"], [role="alertdialog"]') ?? event.currentTarget;
      const rect = dialog.getBoundingClientRect();
      const start = { x: event.clientX, y: event.clientY, offset };
      const limits = {
        minX: KEEP_VISIBLE - rect.right,
        maxX: window.innerWidth - KEEP_VISIBLE - rect.left,
        minY: -rect.top,
        maxY: window.innerHeight - KEEP_VISIBLE - rect.top,
      };
      event.preventDefault();

      const move = (moveEvent: PointerEvent) => {
        setOffset({
          x: start.offset.x + clamp(moveEvent.clientX - start.x, limits.minX, limits.maxX),
          y: start.offset.y + clamp(moveEvent.clientY - start.y, limits.minY, limits.maxY),
        });
      };
      const end = () => {
        window.removeEventListener('pointermove', move);
        window.removeEventListener('pointerup', end);
        window.removeEventListener('pointercancel', end);
        window.removeEventListener('blur', end);
        window.removeEventListener('dragstart', end);
        endDrag.current = null;
        setDragging(false);
      };
      window.addEventListener('pointermove', move);
      window.addEventListener('pointerup', end);
      window.addEventListener('pointercancel', end);
      window.addEventListener('blur', end);
      window.addEventListener('dragstart', end);
      endDrag.current = end;
      setDragging(true);
    },
    [enabled, offset],
  );

  return { offset, dragging, onPointerDown };
}
