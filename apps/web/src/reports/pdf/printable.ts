/**
 * Text as the embedded font can print it. jsPDF looks characters up one UTF-16 unit at a time and
 * silently drops those the font lacks, so a task title could lose letters without a trace. Here a
 * character the font cannot draw (an emoji beyond the Basic Multilingual Plane, a script the font
 * does not cover) becomes "?", so the reader sees something is there; emoji modifiers that only
 * change how the previous glyph looks are dropped.
 */
const PRESENTATION_ONLY = /[\u200d\ufe0e\ufe0f]|\ud83c[\udffb-\udfff]/g;

export const REPLACEMENT = '?';

export function printable(text: string, covered: (codePoint: number) => boolean): string {
  let out = '';
  for (const char of text.replace(PRESENTATION_ONLY, '')) {
    const codePoint = char.codePointAt(0)!;
    // Line breaks and tabs are laid out by the writer, never looked up in the font.
    out += codePoint === 0x0a || codePoint === 0x09 || (codePoint <= 0xffff && covered(codePoint)) ? char : REPLACEMENT;
  }
  return out;
}
