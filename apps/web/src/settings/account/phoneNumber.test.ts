import { describe, expect, it } from 'vitest';
import { countryOptions, defaultCountry, joinPhone, splitPhone } from './phoneNumber';

describe('phone numbers', () => {
  it.each([
    ['es-HN', 'HN'],
    ['en-GB', 'GB'],
    ['es', 'HN'],
    ['en-XX', 'HN'],
    [undefined, 'HN'],
  ] as const)('the default country of %s is %s', (tag, country) => {
    expect(defaultCountry(tag)).toBe(country);
  });

  it.each([
    ['a UK mobile with its trunk 0', 'GB', '07400123456', '+447400123456'],
    ['a UK mobile without it', 'GB', '7400123456', '+447400123456'],
    ['a Honduran number', 'HN', '99998888', '+50499998888'],
    ['a Spanish number', 'ES', '612345678', '+34612345678'],
    ['digits the library cannot place', 'HN', '12', '+50412'],
    ['nothing typed', 'HN', '', ''],
  ] as const)('stores %s as E.164', (_case, country, digits, stored) => {
    expect(joinPhone({ country, digits })).toBe(stored);
  });

  it.each([
    ['blank', '  ', { country: 'HN', digits: '' }],
    ['a stored UK number', '+447400123456', { country: 'GB', digits: '7400123456' }],
    ['a stored Honduran number', '+50499998888', { country: 'HN', digits: '99998888' }],
    ['text that is no number', 'call me', { country: 'HN', digits: '' }],
  ] as const)('splits %s', (_case, stored, parts) => {
    expect(splitPhone(stored, 'HN')).toEqual(parts);
  });

  it('names and sorts the countries in the interface language', () => {
    const spanish = countryOptions('es');
    const spain = spanish.find((option) => option.code === 'ES');
    expect(spain).toMatchObject({ name: 'España', callingCode: '34' });
    const names = spanish.map((option) => option.name);
    expect(names).toEqual([...names].sort((a, b) => a.localeCompare(b, 'es')));
    expect(countryOptions('en').find((option) => option.code === 'ES')?.name).toBe('Spain');
  });
});
