import { describe, expect, it } from 'vitest';
import { avatarInitials } from './avatar';

describe('avatar initials', () => {
  it.each([
    ['Ana María López', 'AM'],
    ['ana', 'A'],
    ['  josé   pérez  ', 'JP'],
    ['Ñandú Ártico Verde', 'ÑÁ'],
    ['', ''],
    ['   ', ''],
    [null, ''],
    ['𝒜lpha beta', '𝒜B'],
  ])('%o gives %o', (name, expected) => {
    expect(avatarInitials(name)).toBe(expected);
  });
});
