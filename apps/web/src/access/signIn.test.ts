import { afterEach, describe, expect, it } from 'vitest';
import { googleSignInAddress } from './LoginScreen';
import { codeDigits } from './MfaScreen';

describe('second-factor code field', () => {
  it.each([
    ['digits only', '123456', '123456'],
    ['letters and separators dropped', '12ab 34-56', '123456'],
    ['more than six digits cut', '1234567890', '123456'],
    ['nothing usable', 'abc', ''],
  ])('%s', (_case, typed, kept) => {
    expect(codeDigits(typed)).toBe(kept);
  });
});

describe('Google sign-in address', () => {
  afterEach(() => localStorage.clear());

  it.each([
    ['no remembered tenant', null, 'http://localhost:8787/api/v1/auth/social/google'],
    ['a remembered tenant, encoded', 'ten ant/1', 'http://localhost:8787/api/v1/auth/social/google?tenant=ten%20ant%2F1'],
  ])('%s', (_case, tenant, address) => {
    expect(googleSignInAddress(tenant)).toBe(address);
  });
});
