import { describe, expect, it } from 'vitest';
import { initials, logoBox, nextStart, tableFits } from './flow';
import { printable } from './printable';
import { logoSize } from '../logo';

const A4 = 297;

describe('section flow', () => {
  it.each([
    [250, true, 256],
    // A table whose last row ends at 270 closes its section at 276; the next would start at 282.
    [276, true, null],
    [276, false, 282],
    [271, true, 277],
  ])('a section ending at %d (more follow: %s) lets the next start at %j', (end, more, expected) => {
    expect(nextStart(end, A4, more)).toBe(expected);
  });

  it('moves a table whose title, header and first row would not fit to the next page', () => {
    expect(tableFits(200, A4)).toBe(true);
    expect(tableFits(256, A4)).toBe(false);
    expect(tableFits(262, A4)).toBe(false);
  });
});

describe('header marks', () => {
  it.each([
    ['Acme Widgets Ltd', 'AW'],
    ['  łódź ', 'Ł'],
    ['', '·'],
  ])('initials of %j', (name, expected) => {
    expect(initials(name)).toBe(expected);
  });

  it('fits the logo into 10.5 high, at most 44 wide', () => {
    expect(logoBox(200, 100)).toEqual({ width: 21, height: 10.5 });
    expect(logoBox(1000, 100)).toEqual({ width: 44, height: 4.4 });
  });

  it.each([
    [640, 320, { width: 320, height: 160 }],
    [100, 50, { width: 100, height: 50 }],
    [5000, 3, { width: 320, height: 1 }],
    [0, 10, null],
  ])('reduces a %d×%d logo to %j', (width, height, expected) => {
    expect(logoSize(width, height)).toEqual(expected);
  });
});

describe('printable text', () => {
  const bmpOnly = (codePoint: number) => codePoint !== 0x4e2d && codePoint <= 0x27bf;
  it.each([
    ['✅ Revisión → Łódź', '✅ Revisión → Łódź'],
    ['Привет', 'Привет'],
    ['🚀 launch', '? launch'],
    ['👍🏽 ok', '? ok'],
    ['❤️ 中', '❤ ?'],
    ['two\nlines', 'two\nlines'],
  ])('%j prints as %j', (text, expected) => {
    expect(printable(text, bmpOnly)).toBe(expected);
  });
});
