import { getCountries, getCountryCallingCode, parsePhoneNumberFromString, type CountryCode } from 'libphonenumber-js';

export const FALLBACK_COUNTRY: CountryCode = 'HN';

export interface PhoneParts {
  country: CountryCode;
  /** The national number as digits only. */
  digits: string;
}

const known = new Set<string>(getCountries());
const isCountry = (code: string | undefined): code is CountryCode => code !== undefined && known.has(code);

/** The region of a language tag such as es-HN, when the phone library knows it; else Honduras. */
export function defaultCountry(languageTag: string | undefined): CountryCode {
  const region = languageTag?.split(/[-_]/)[1]?.toUpperCase();
  return isCountry(region) ? region : FALLBACK_COUNTRY;
}

/** A stored number (E.164 or anything typed before) as the picker's country and the national digits. */
export function splitPhone(stored: string | null | undefined, fallback: CountryCode): PhoneParts {
  const text = (stored ?? '').trim();
  if (text === '') return { country: fallback, digits: '' };
  const parsed = parsePhoneNumberFromString(text, fallback);
  if (parsed?.country) return { country: parsed.country, digits: parsed.nationalNumber };
  return { country: fallback, digits: text.replace(/\D/g, '') };
}

/**
 * The number to store: E.164 built by the library, which drops a national trunk prefix (the UK's
 * leading 0 in "07911 123456"); digits it cannot read are kept behind the calling code as typed,
 * and the service judges them. No digits is no number.
 */
export function joinPhone({ country, digits }: PhoneParts): string {
  const clean = digits.replace(/\D/g, '');
  if (clean === '') return '';
  const parsed = parsePhoneNumberFromString(clean, country);
  if (parsed?.isPossible()) return parsed.number;
  return `+${getCountryCallingCode(country)}${clean}`;
}

export interface CountryOption {
  code: CountryCode;
  name: string;
  callingCode: string;
}

/** Every country the library knows, named and sorted in the interface language. */
export function countryOptions(language: string): CountryOption[] {
  let names: Intl.DisplayNames | null = null;
  try {
    names = new Intl.DisplayNames([language], { type: 'region' });
  } catch {
    names = null;
  }
  return getCountries()
    .map((code) => ({ code, name: names?.of(code) ?? code, callingCode: getCountryCallingCode(code) }))
    .sort((a, b) => a.name.localeCompare(b.name, language));
}

/** The flag emoji of a two-letter region code. */
export const flagOf = (code: string) => String.fromCodePoint(...[...code.toUpperCase()].map((letter) => 0x1f1a5 + letter.charCodeAt(0)));
