import { describe, expect, it } from 'vitest';
import { tokenExpiringAt, tokenWithClaims } from '../../test/tokens';
import { needsRenewal, renewalDelay, tokenExpiry } from './tokenExpiry';

const NOW = Date.UTC(2026, 0, 15, 12, 0, 0);

describe('tokenExpiry', () => {
  it.each([
    ['exp in seconds', tokenWithClaims({ exp: 1_700_000_000 }), 1_700_000_000_000],
    ['url-safe characters in the payload', tokenWithClaims({ exp: 1_700_000_000, n: '??>>~~' }), 1_700_000_000_000],
    ['payload that needs padding', tokenWithClaims({ exp: 1 }), 1000],
    ['empty token', '', null],
    ['null token', null, null],
    ['no second segment', 'opaque-token', null],
    ['payload not base64', 'a.%%%.c', null],
    ['payload not JSON', `a.${btoa('not json')}.c`, null],
    ['exp missing', tokenWithClaims({ sub: 'x' }), null],
    ['exp as text', tokenWithClaims({ exp: '1700000000' }), null],
    ['payload is null', tokenWithClaims(null), null],
  ])('%s', (_case, token, expected) => {
    expect(tokenExpiry(token)).toBe(expected);
  });
});

describe('renewalDelay', () => {
  it.each([
    ['one hour left: 0.8 of it', tokenExpiringAt(NOW + 3_600_000), 2_880_000],
    ['three seconds left: the 5000 ms floor', tokenExpiringAt(NOW + 3_000), 5_000],
    ['just above the floor', tokenExpiringAt(NOW + 10_000), 8_000],
    ['a year left: the largest timer delay', tokenExpiringAt(NOW + 365 * 86_400_000), 2_147_483_647],
    ['already expired', tokenExpiringAt(NOW - 1_000), null],
    ['expiring right now', tokenExpiringAt(NOW), null],
    ['no exp claim', tokenWithClaims({ sub: 'x' }), null],
    ['not a JWT', 'opaque', null],
    ['no token', null, null],
  ])('%s', (_case, token, expected) => {
    expect(renewalDelay(token, NOW)).toBe(expected);
  });
});

describe('needsRenewal', () => {
  it.each([
    ['two minutes left', tokenExpiringAt(NOW + 120_000), false],
    ['exactly the margin left', tokenExpiringAt(NOW + 60_000), true],
    ['thirty seconds left', tokenExpiringAt(NOW + 30_000), true],
    ['unknown expiry', 'opaque', true],
    ['no token', null, true],
  ])('%s', (_case, token, expected) => {
    expect(needsRenewal(token, NOW)).toBe(expected);
  });
});
