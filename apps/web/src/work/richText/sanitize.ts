import { decodeEntities, hasTagShape, plainTextToHtml } from './plainText';

const ELEMENT_NODE = 1;
const TEXT_NODE = 3;
const HTML_NAMESPACE = 'http://www.w3.org/1999/xhtml';

const ALLOWED_TAGS = new Set([
  'p', 'br', 'strong', 'b', 'em', 'i', 'u', 's', 'strike', 'ul', 'ol', 'li', 'a', 'blockquote', 'code', 'pre',
]);

// Line elements of other writers (and of web views that type a `div` per Enter): kept as
// paragraphs, because unwrapping them would run the lines together for good once re-saved.
const LINE_TAGS = new Set(['div', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6']);
const BLOCKS = 'p, ul, ol, blockquote, pre';

const LINK_TARGET = /^(?:https?|mailto|tel):/i;

export function isAllowedLinkTarget(href: string): boolean {
  return LINK_TARGET.test(href);
}

// Only HTML elements count: an `a` or `style` inside SVG or MathML is a different element.
function htmlTag(element: Element): string {
  return element.namespaceURI === HTML_NAMESPACE ? element.localName : '';
}

function keepAllowedAttributes(element: Element): void {
  const href = element.localName === 'a' ? element.getAttribute('href') : null;
  for (const name of element.getAttributeNames()) element.removeAttribute(name);
  if (href !== null && isAllowedLinkTarget(href)) {
    element.setAttribute('href', href);
    element.setAttribute('target', '_blank');
    element.setAttribute('rel', 'noopener noreferrer nofollow');
  }
}

/** A line element with clean children becomes a paragraph, or its children when they hold blocks already. */
function lineToParagraph(line: Element): void {
  if (line.querySelector(BLOCKS)) {
    line.replaceWith(...line.childNodes);
    return;
  }
  const paragraph = line.ownerDocument.createElement('p');
  paragraph.append(...line.childNodes);
  line.replaceWith(paragraph);
}

function cleanChildren(parent: Node): void {
  let child = parent.firstChild;
  while (child) child = cleanNode(child);
}

/** Cleans one node in place and returns the next node to visit. */
function cleanNode(node: ChildNode): ChildNode | null {
  const next = node.nextSibling;
  if (node.nodeType === TEXT_NODE) return next;
  if (node.nodeType !== ELEMENT_NODE) {
    node.remove();
    return next;
  }
  const element = node as Element;
  const tag = htmlTag(element);
  if (LINE_TAGS.has(tag)) {
    cleanChildren(element);
    lineToParagraph(element);
    return next;
  }
  if (!ALLOWED_TAGS.has(tag)) {
    // The children take the element's place and are visited next, so the text of a
    // `script` or `style` stays as inert text and nested elements are judged in turn.
    const first = element.firstChild ?? next;
    element.replaceWith(...element.childNodes);
    return first;
  }
  keepAllowedAttributes(element);
  cleanChildren(element);
  return next;
}

/**
 * Keeps the allowed elements and link targets of an HTML fragment. The fragment is parsed
 * into a `div` of a parser-made document, which has no window: nothing in it loads or runs,
 * and a stray closing tag cannot end the wrapper early.
 */
export function sanitize(value: string): string {
  if (typeof DOMParser === 'undefined') return value.replace(/<[^>]*>/g, '').replace(/</g, '&lt;');
  const wrapper = new DOMParser().parseFromString('', 'text/html').createElement('div');
  wrapper.innerHTML = value;
  cleanChildren(wrapper);
  return wrapper.innerHTML;
}

/** The markup the editor loads for a stored value: sanitised HTML, or plain text as paragraphs. */
export function editableHtml(value: string | null | undefined): string {
  if (!value) return '';
  return hasTagShape(value) ? sanitize(value) : plainTextToHtml(decodeEntities(value));
}
