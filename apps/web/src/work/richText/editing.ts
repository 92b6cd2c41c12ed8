/**
 * The web view's editing commands and the caret of an editable area. Commands act on the
 * document's selection, so the caret must be inside the area when one runs.
 */

export function editCommand(command: string, argument?: string): boolean {
  return typeof document.execCommand === 'function' && document.execCommand(command, false, argument);
}

/** A copy of the selection when it lies inside the area, else null. */
export function selectionIn(area: HTMLElement): Range | null {
  const selection = document.getSelection();
  if (!selection || selection.rangeCount === 0) return null;
  const range = selection.getRangeAt(0);
  return area.contains(range.commonAncestorContainer) ? range.cloneRange() : null;
}

/** Focuses the area and puts the caret back where it was (a range no longer inside the area is ignored). */
export function focusWithCaret(area: HTMLElement, range: Range | null): void {
  area.focus();
  if (!range || !area.contains(range.commonAncestorContainer)) return;
  const selection = document.getSelection();
  selection?.removeAllRanges();
  selection?.addRange(range);
}
