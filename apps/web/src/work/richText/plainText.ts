/**
 * Text-level helpers for stored rich text: entity decoding, the plain-text
 * form used for subtitles and blank tests, and the conversion of plain text
 * (for example a note that arrived by e-mail) into editable paragraphs.
 */

/** Something shaped like an HTML tag; values without one are plain text. */
const TAG_SHAPE = /<\/?[A-Za-z][A-Za-z0-9]*(\s[^>]*)?>/;

const NAMED_ENTITIES: Record<string, string> = {
  nbsp: ' ',
  amp: '&',
  lt: '<',
  gt: '>',
  quot: '"',
  apos: "'",
};

// One pattern for every entity, so a decoded "&" can never start a second entity:
// "&amp;lt;" (someone who typed "&lt;") must read "&lt;", not "<".
const ENTITY = /&(?:#(\d+)|#x([0-9a-f]+)|(nbsp|amp|lt|gt|quot|apos));/gi;

const LAST_CODE_POINT = 0x10ffff;

function fromCodePoint(digits: string, radix: number): string {
  const codePoint = parseInt(digits, radix);
  return codePoint <= LAST_CODE_POINT ? String.fromCodePoint(codePoint) : '';
}

export function decodeEntities(text: string): string {
  return text.replace(ENTITY, (_, decimal?: string, hex?: string, name?: string) => {
    if (decimal !== undefined) return fromCodePoint(decimal, 10);
    if (hex !== undefined) return fromCodePoint(hex, 16);
    return NAMED_ENTITIES[name!.toLowerCase()]!;
  });
}

export function hasTagShape(value: string): boolean {
  return TAG_SHAPE.test(value);
}

const LINE_BREAK_TAG = /<\s*br\b[^>]*>/gi;
const BLOCK_END_TAG = /<\s*\/\s*(?:p|div|li|h[1-6]|blockquote|pre)\s*>/gi;
const ANY_TAG = /<[^>]*>/g;

/** The text of a stored value, one line per line element, for subtitles and blank tests. */
export function toPlainText(value: string | null | undefined): string {
  if (!value) return '';
  const text = value.replace(LINE_BREAK_TAG, '\n').replace(BLOCK_END_TAG, '\n').replace(ANY_TAG, '');
  return decodeEntities(text)
    .replace(/\n{3,}/g, '\n\n')
    .trim();
}

/** True when the value holds no visible text, such as the editor's empty `<p><br></p>`. */
export function isBlankRichText(value: string | null | undefined): boolean {
  return toPlainText(value) === '';
}

const HTML_ESCAPES: Record<string, string> = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };

function escapeHtml(text: string): string {
  return text.replace(/[&<>"']/g, (character) => HTML_ESCAPES[character]!);
}

// Markup collapses runs of blanks; the plain-text view keeps them, so the editor must too.
function keepBlanks(line: string): string {
  return line.replace(/^ | (?= )/g, '&nbsp;');
}

/** Plain text as editable markup: one paragraph per line, so the lines survive editing. */
export function plainTextToHtml(text: string): string {
  if (text === '') return '';
  return text
    .split(/\r\n|\r|\n/)
    .map((line) => (line === '' ? '<p><br></p>' : `<p>${keepBlanks(escapeHtml(line))}</p>`))
    .join('');
}
