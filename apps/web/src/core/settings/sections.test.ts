import { describe, expect, it } from 'vitest';
import { listedSections, openSection } from './sections';

describe('settings sections', () => {
  it('lists payments only with payment access', () => {
    expect(listedSections(true)).toContain('payments');
    expect(listedSections(false)).not.toContain('payments');
    expect(listedSections(false)).toHaveLength(8);
  });

  it.each([
    ['a listed section', 'security', true, 'security'],
    ['payments with access', 'payments', true, 'payments'],
    ['payments without access', 'payments', false, 'subscription'],
    ['a name that is no section', 'billing', true, 'account'],
    ['no section asked for', null, false, 'account'],
  ])('%s', (_case, requested, access, opened) => {
    expect(openSection(requested, listedSections(access))).toBe(opened);
  });
});
