import { describe, expect, it } from 'vitest';
import { isNearLimit, pageRange, pageWithin, usagePercent } from './storageRules';

const MIB = 1_048_576;

describe('storage rules', () => {
  it.each([
    ['half of 10 MB', 5 * MIB, 10, 50],
    ['over the limit is capped', 30 * MIB, 10, 100],
    ['unlimited is never full', 30 * MIB, -1, 0],
    ['a limit of 0 MB is full', 0, 0, 100],
  ])('%s', (_case, used, limit, percent) => {
    expect(usagePercent(used, limit)).toBeCloseTo(percent);
  });

  it.each([
    [8.9 * MIB, 10, false],
    [9 * MIB, 10, true],
    [0, 0, true],
    [10 * MIB, -1, false],
  ])('%d bytes of %d MB near the limit: %s', (used, limit, near) => {
    expect(isNearLimit(used, limit)).toBe(near);
  });

  it.each([
    ['a page that still has rows stays', 1, 60, 25, 1],
    ['a page past the end moves to the last', 2, 50, 25, 1],
    ['nothing left is page 0', 3, 0, 25, 0],
  ])('%s', (_case, page, total, limit, expected) => {
    expect(pageWithin(page, total, limit)).toBe(expected);
  });

  it('names the rows a page shows', () => {
    expect(pageRange(1, 25, 60)).toEqual({ from: 26, to: 50 });
    expect(pageRange(2, 25, 60)).toEqual({ from: 51, to: 60 });
    expect(pageRange(0, 25, 0)).toEqual({ from: 0, to: 0 });
  });
});
