#include "util/utf8.h"

namespace vorandell::util {

bool isUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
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

}  // namespace vorandell::util
