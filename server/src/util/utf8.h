#pragma once
#include <string>
#include <string_view>

namespace vorandell::util {

// True for well-formed UTF-8 (no overlong forms, surrogates or code points above U+10FFFF). Text
// from a client is checked once where it is decoded, so handlers, SQL and JSON answers only ever
// see valid text.
bool isUtf8(std::string_view text);

// Appends the code point `cp` (at most U+10FFFF, not a surrogate) to `out` as UTF-8.
void appendUtf8(std::string& out, char32_t cp);

}  // namespace vorandell::util
