/** Page geometry and the pure decisions of the section flow (millimetres). */

export const MARGIN = 20;
export const SECTION_GAP = 6;
/** 6.5 pt header text and 8 pt body text, each with 2.2 mm above and below, at 1.15 line height. */
const PT = 72 / 25.4;
export const HEADER_ROW_HEIGHT = (6.5 * 1.15) / PT + 4.4;
export const BODY_ROW_HEIGHT = (8 * 1.15) / PT + 4.4;
/** Where a table's header row starts below its title's section start. */
export const TABLE_OFFSET = 7;

export const pageBottom = (pageHeight: number) => pageHeight - MARGIN;

/** After a section ending at `end`: where the next starts, or null for a new page. */
export function nextStart(end: number, pageHeight: number, moreFollow: boolean): number | null {
  const start = end + SECTION_GAP;
  return start > pageBottom(pageHeight) && moreFollow ? null : start;
}

/**
 * A table's title must not stand alone at a page foot: it starts on the next page unless the
 * title, the header row and one body row fit above the bottom margin.
 */
export function tableFits(start: number, pageHeight: number): boolean {
  return start + TABLE_OFFSET + HEADER_ROW_HEIGHT + BODY_ROW_HEIGHT <= pageBottom(pageHeight);
}

/** The logo's box: 10.5 high, at most 44 wide (the height then follows the aspect ratio). */
export function logoBox(width: number, height: number): { width: number; height: number } {
  const boxHeight = 10.5;
  const scaled = (width / height) * boxHeight;
  return scaled > 44 ? { width: 44, height: (44 * height) / width } : { width: scaled, height: boxHeight };
}

/** The initials of the first two words, upper-cased; "·" without any. */
export function initials(name: string): string {
  const letters = name
    .trim()
    .split(/\s+/)
    .filter((word) => word !== '')
    .slice(0, 2)
    .map((word) => Array.from(word)[0]!.toUpperCase())
    .join('');
  return letters || '·';
}
