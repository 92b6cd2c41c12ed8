/*
 * Checks and writes UTF-8. isUtf8 picks the sequence length from the lead byte, tests the bytes
 * after it and stops at the first fault; empty text passes. appendUtf8 goes the other way,
 * choosing the length from the size of the code point, and leaves its range unchecked, so callers
 * must rule out bad values first, as decodeEntity does.
 */
#include "util/utf8.h"

namespace vorandell::util {

bool isUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  // Tests the bound before reading, so a sequence cut off at the end of the text is refused
  // without a read past it.
  const auto continuation = [&](const unsigned char* at) { return at < end && (*at & 0xc0) == 0x80; };
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    if (c >= 0xc2 && c <= 0xdf) {
      if (!continuation(p + 1)) return false;
      p += 2;
    } else if (c >= 0xe0 && c <= 0xef) {
      if (!continuation(p + 1) || !continuation(p + 2)) return false;
      // 0xe0 0x9f 0xbf would be U+07FF, which fits in two bytes.
      if (c == 0xe0 && p[1] < 0xa0) return false;   // overlong
      if (c == 0xed && p[1] >= 0xa0) return false;  // UTF-16 surrogate halves
      p += 3;
    } else if (c >= 0xf0 && c <= 0xf4) {
      if (!continuation(p + 1) || !continuation(p + 2) || !continuation(p + 3)) return false;
      if (c == 0xf0 && p[1] < 0x90) return false;   // overlong
      if (c == 0xf4 && p[1] >= 0x90) return false;  // above U+10FFFF
      p += 4;
    } else {
      return false;  // a stray continuation byte, 0xc0/0xc1 or 0xf5 and above
    }
  }
  return true;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // U+00E9 gives 0xc0 | 3 = 0xc3, then 0x80 | 0x29 = 0xa9.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace vorandell::util
