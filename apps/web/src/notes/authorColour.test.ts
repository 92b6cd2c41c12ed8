import { describe, expect, it } from 'vitest';
import { authorColour, AUTHOR_COLOURS } from './authorColour';

describe('author colours', () => {
  it('stay the same for a name and fall back to the system\'s', () => {
    expect(authorColour('Mario Member')).toBe(authorColour('Mario Member'));
    expect(authorColour(null)).toBe(authorColour('system'));
  });

  it('never go negative on long names, where a signed hash would overflow', () => {
    for (const name of ['María José Fernández-Gutiérrez de la Peña', 'x'.repeat(500), 'Łukasz Żółć']) {
      expect(AUTHOR_COLOURS).toContain(authorColour(name));
    }
  });

  it('follow the unsigned hash: "ab" is 3105, the fourth colour', () => {
    expect(authorColour('ab')).toBe(AUTHOR_COLOURS[3105 % 6]);
  });
});
