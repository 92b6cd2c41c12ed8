/*
 * Builds a download header from a type and a file name. The name is turned into two forms, plain
 * ASCII and percent-encoded, by helpers that skip the same control bytes, so both are empty for
 * the same names.
 */
#include "storage/content_disposition.h"

#include <cctype>

namespace vorandell::storage {

namespace {

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// RFC 8187 attr-char: sent as is; every other byte is percent-encoded.
bool isAttrChar(unsigned char c) {
  return std::isalnum(c) || std::string_view("!#$&+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

// For example, "é.txt" becomes "_.txt": the two bytes of é (C3 A9) give a single "_".
std::string asciiStandIn(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (isControl(c)) continue;
    if (c >= 0x80) {
      // One "_" per letter: skip the continuation bytes of this UTF-8 sequence.
      while (i + 1 < name.size() && (static_cast<unsigned char>(name[i + 1]) & 0xC0) == 0x80) ++i;
      out.push_back('_');
    } else {
      out.push_back(c == '"' || c == '\\' ? '_' : static_cast<char>(c));
    }
  }
  return out;
}

// Works byte by byte, so é becomes "%C3%A9" and a space "%20".
std::string percentEncoded(std::string_view name) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (isControl(c)) continue;
    if (isAttrChar(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

}  // namespace

std::string contentDisposition(std::string_view type, std::string_view filename) {
  std::string header(type);
  const std::string encoded = percentEncoded(filename);
  // A name made only of control characters, such as CR LF, ends here like an empty one.
  if (encoded.empty()) return header;
  return header + "; filename=\"" + asciiStandIn(filename) + "\"; filename*=UTF-8''" + encoded;
}

}  // namespace vorandell::storage
