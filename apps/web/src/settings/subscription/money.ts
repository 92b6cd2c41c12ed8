/**
 * Money arrives as JSON numbers with at most the currency's decimals. Binary fractions cannot hold
 * most of those amounts exactly (35.74 + 4 × 1.04 is 39.900000000000006), so every price becomes an
 * integer of minor units once, sums and comparisons run on those integers, and only the text shown
 * divides again.
 */

/** Decimals of a currency (2 for USD, 0 for JPY); 2 for a code the platform does not know. */
export function currencyExponent(currency: string): number {
  try {
    return new Intl.NumberFormat('en', { style: 'currency', currency }).resolvedOptions().maximumFractionDigits ?? 2;
  } catch {
    return 2;
  }
}

/**
 * The amount in minor units, rounded half up on its decimal reading: 1.005 × 100 is
 * 100.49999999999999 in binary, which 12 significant digits read back as 100.5.
 */
export function toMinor(amount: number, currency: string): number {
  if (!Number.isFinite(amount)) return 0;
  return Math.round(Number((amount * 10 ** currencyExponent(currency)).toPrecision(12)));
}

export function fromMinor(minor: number, currency: string): number {
  return minor / 10 ** currencyExponent(currency);
}

/** The amount in the language's currency format; an unknown code is written after the figure. */
export function formatMinor(minor: number, currency: string, language: string): string {
  const exponent = currencyExponent(currency);
  const amount = minor / 10 ** exponent;
  try {
    return new Intl.NumberFormat(language, { style: 'currency', currency }).format(amount);
  } catch {
    const figure = new Intl.NumberFormat(language, { minimumFractionDigits: exponent, maximumFractionDigits: exponent }).format(amount);
    return `${figure} ${currency}`;
  }
}

export function formatMoney(amount: number, currency: string, language: string): string {
  return formatMinor(toMinor(amount, currency), currency, language);
}
