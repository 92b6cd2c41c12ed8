/*
 * Converts between decimal text and integer minor units, formats amounts, and scales them with
 * rounding. currencyExponent ties it together: parseMinor, decimalText and moneyJson all take the
 * number of decimals from it, so they agree on what one minor unit is. displayMoney works on the
 * text from decimalText rather than on the number. All functions are pure and share only the
 * constant tables.
 */
#include "billing/money.h"

#include <algorithm>
#include <stdexcept>

namespace vorandell::billing {

namespace {

// Active ISO 4217 codes (2024 list), funds and precious metals left out.
constexpr std::string_view kCodes[] = {
    "AED", "AFN", "ALL", "AMD", "ANG", "AOA", "ARS", "AUD", "AWG", "AZN", "BAM", "BBD", "BDT", "BGN", "BHD", "BIF",
    "BMD", "BND", "BOB", "BRL", "BSD", "BTN", "BWP", "BYN", "BZD", "CAD", "CDF", "CHF", "CLP", "CNY", "COP", "CRC",
    "CUP", "CVE", "CZK", "DJF", "DKK", "DOP", "DZD", "EGP", "ERN", "ETB", "EUR", "FJD", "FKP", "GBP", "GEL", "GHS",
    "GIP", "GMD", "GNF", "GTQ", "GYD", "HKD", "HNL", "HTG", "HUF", "IDR", "ILS", "INR", "IQD", "IRR", "ISK", "JMD",
    "JOD", "JPY", "KES", "KGS", "KHR", "KMF", "KPW", "KRW", "KWD", "KYD", "KZT", "LAK", "LBP", "LKR", "LRD", "LSL",
    "LYD", "MAD", "MDL", "MGA", "MKD", "MMK", "MNT", "MOP", "MRU", "MUR", "MVR", "MWK", "MXN", "MYR", "MZN", "NAD",
    "NGN", "NIO", "NOK", "NPR", "NZD", "OMR", "PAB", "PEN", "PGK", "PHP", "PKR", "PLN", "PYG", "QAR", "RON", "RSD",
    "RUB", "RWF", "SAR", "SBD", "SCR", "SDG", "SEK", "SGD", "SHP", "SLE", "SOS", "SRD", "SSP", "STN", "SVC", "SYP",
    "SZL", "THB", "TJS", "TMT", "TND", "TOP", "TRY", "TTD", "TWD", "TZS", "UAH", "UGX", "USD", "UYU", "UZS", "VES",
    "VND", "VUV", "WST", "XAF", "XCD", "XOF", "XPF", "YER", "ZAR", "ZMW", "ZWL"};

// A code in neither this list nor the next counts as having two decimals, so a currency that
// differs must be entered here as well as in kCodes.
constexpr std::string_view kNoDecimals[] = {"BIF", "CLP", "DJF", "GNF", "ISK", "JPY", "KMF", "KRW", "PYG",
                                            "RWF", "UGX", "VND", "VUV", "XAF", "XOF", "XPF"};
constexpr std::string_view kThreeDecimals[] = {"BHD", "IQD", "JOD", "KWD", "LYD", "OMR", "TND"};

template <std::size_t N>
bool listed(const std::string_view (&list)[N], std::string_view code) {
  return std::find(std::begin(list), std::end(list), code) != std::end(list);
}

std::int64_t power10(int exponent) {
  std::int64_t p = 1;
  for (int i = 0; i < exponent; ++i) p *= 10;
  return p;
}

// Groups of three digits with `separator`.
std::string grouped(std::string digits, char separator) {
  // Works from the right so that earlier insertions do not shift later positions: "1234567" gets a
  // separator at 4, then at 1, giving "1,234,567".
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), 1, separator);
  return digits;
}

}  // namespace

bool isCurrencyCode(std::string_view code) { return listed(kCodes, code); }

// Does not check the code: an unknown one also yields 2, so validate with isCurrencyCode first
// where that matters.
int currencyExponent(std::string_view code) {
  if (listed(kNoDecimals, code)) return 0;
  if (listed(kThreeDecimals, code)) return 3;
  return 2;
}

// In USD, "49.9" gives whole 49 and fraction 9, then 4900 + 90 = 4990. In JPY, "5" stays 5.
std::optional<std::int64_t> parseMinor(std::string_view text, std::string_view currency) {
  const int exponent = currencyExponent(currency);
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    // The sign is dropped and applied at the end, because "-0.50" has a whole part of 0 that could
    // not carry it.
    text.remove_prefix(1);
  }
  const auto dot = text.find('.');
  const auto whole = text.substr(0, dot);
  const auto fraction = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  const auto digitsOnly = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // A digit is required before the point, so "" and ".5" are refused; a second point fails the
  // digit test.
  if (whole.empty() || !digitsOnly(whole) || !digitsOnly(fraction)) return std::nullopt;
  // "5." is refused too: a point must be followed by at least one digit.
  if (dot != std::string_view::npos && fraction.empty()) return std::nullopt;
  // Trailing zeros add no precision: "10.50" is fine for a currency of two decimals, "10.500" too.
  auto significant = fraction;
  while (!significant.empty() && significant.back() == '0') significant.remove_suffix(1);
  // Excess precision is refused rather than rounded: "10.505" fails for USD but is 10505 in KWD.
  if (static_cast<int>(significant.size()) > exponent) return std::nullopt;
  // Whole units up to 10^12 keep every product of the billing arithmetic far inside 64 bits.
  auto leading = whole;
  while (leading.size() > 1 && leading.front() == '0') leading.remove_prefix(1);
  if (leading.size() > 12) return std::nullopt;
  std::int64_t minor = 0;
  for (const char c : leading) minor = minor * 10 + (c - '0');
  minor *= power10(exponent);
  std::int64_t frac = 0;
  for (int i = 0; i < exponent; ++i) {
    // Missing places are filled with zeros, so "0.5" in USD adds 50 and not 5.
    frac = frac * 10 + (i < static_cast<int>(significant.size()) ? significant[static_cast<std::size_t>(i)] - '0' : 0);
  }
  minor += frac;
  return negative ? -minor : minor;
}

std::string decimalText(std::int64_t minor, std::string_view currency) {
  const int exponent = currencyExponent(currency);
  const bool negative = minor < 0;
  const auto magnitude = static_cast<std::uint64_t>(negative ? -minor : minor);
  const auto unit = static_cast<std::uint64_t>(power10(exponent));
  std::string text = std::to_string(magnitude / unit);
  if (exponent > 0) {
    std::string frac = std::to_string(magnitude % unit);
    // Left padding keeps small fractions right: 5 minor units of USD become "0.05", not "0.5".
    text += "." + std::string(static_cast<std::size_t>(exponent) - frac.size(), '0') + frac;
  }
  return negative ? "-" + text : text;
}

nlohmann::json moneyJson(std::int64_t minor, std::string_view currency) {
  const int exponent = currencyExponent(currency);
  // Currencies without decimals stay JSON integers, so 5000 JPY is written without a decimal
  // point.
  if (exponent == 0) return minor;
  // One division of an exact integer: the nearest double prints back as the exact decimal.
  return static_cast<double>(minor) / static_cast<double>(power10(exponent));
}

std::string displayMoney(std::int64_t minor, std::string_view currency, std::string_view language) {
  // Any language other than "en" gets the Spanish separators.
  const bool es = language != "en";
  auto text = decimalText(minor, currency);
  const bool negative = !text.empty() && text.front() == '-';
  // The sign comes off before grouping, which counts characters: "-123" would otherwise become
  // "-,123".
  if (negative) text.erase(0, 1);
  const auto dot = text.find('.');
  std::string whole = grouped(text.substr(0, dot), es ? '.' : ',');
  if (dot != std::string::npos) whole += (es ? "," : ".") + text.substr(dot + 1);
  return (negative ? "-" : "") + whole + " " + std::string(currency);
}

std::int64_t mulDivHalfUp(std::int64_t a, std::int64_t b, std::int64_t c) {
  if (a < 0 || b < 0 || c <= 0) throw std::invalid_argument("mulDivHalfUp: negative operand or zero divisor");
  // 128-bit intermediate: a block price × units × seconds of a period passes 64 bits for large prices.
  __extension__ typedef unsigned __int128 Wide;
  // The operands are widened before multiplying; widening the finished product would be too late
  // to prevent overflow.
  const auto product = static_cast<Wide>(a) * static_cast<Wide>(b);
  const auto divisor = static_cast<Wide>(c);
  // Adding half the divisor, with both sides doubled to stay in integers, rounds halves up: 5 × 1
  // ÷ 2 gives (10 + 2) / 4 = 3.
  return static_cast<std::int64_t>((product * 2 + divisor) / (divisor * 2));
}

}  // namespace vorandell::billing
