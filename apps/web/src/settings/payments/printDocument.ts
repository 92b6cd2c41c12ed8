/**
 * Prints a document through a hidden frame, so the page around it is not printed. Returns the
 * clean-up that removes the frame; call it once the document is no longer needed.
 */
export function printDocument(url: string): () => void {
  const frame = document.createElement('iframe');
  frame.setAttribute('aria-hidden', 'true');
  frame.tabIndex = -1;
  frame.style.cssText = 'position:fixed;right:0;bottom:0;width:0;height:0;border:0;visibility:hidden';
  frame.addEventListener('load', () => {
    frame.contentWindow?.focus();
    frame.contentWindow?.print();
  });
  frame.src = url;
  document.body.appendChild(frame);
  return () => frame.remove();
}
