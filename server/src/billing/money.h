#pragma once
// Money as integer minor units of a currency (cents for USD, yen for JPY). Amounts are read from
// their exact decimal spelling and written with at most the currency's decimals; no arithmetic on
// money ever goes through a floating-point number.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vorandell::billing {

// Whether `code` is an active ISO 4217 currency code (upper case).
bool isCurrencyCode(std::string_view code);
// Decimals of the currency's minor unit: 2 for most, 0 for JPY, KRW, CLP…, 3 for KWD, BHD…
int currencyExponent(std::string_view code);

// The minor units `text` ("49.90", "5", "-1") spells in `currency`; nullopt when it is not a plain
// decimal (no exponent, no leading "+", no blanks) or has more decimals than the currency allows.
std::optional<std::int64_t> parseMinor(std::string_view text, std::string_view currency);
// "49.90", "5000" (JPY): the decimal string with exactly the currency's decimals.
std::string decimalText(std::int64_t minor, std::string_view currency);
// A JSON number with at most the currency's decimals (its shortest spelling is the exact decimal).
nlohmann::json moneyJson(std::int64_t minor, std::string_view currency);
// Written for a reader: "1.234,50 USD" (es) or "1,234.50 USD" (en).
std::string displayMoney(std::int64_t minor, std::string_view currency, std::string_view language);

// a × b ÷ c rounded half up, for non-negative a, b and positive c (a × b must fit in 62 bits).
std::int64_t mulDivHalfUp(std::int64_t a, std::int64_t b, std::int64_t c);

}  // namespace vorandell::billing
