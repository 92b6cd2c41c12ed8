/*
 * Wraps OpenSSL's random, digest and HMAC calls and adds hand-written hexadecimal, Base64 and
 * Base32 conversions. Binary results travel as std::string holding raw bytes, which may contain
 * NULs, so they pass through toHex or an encoder before they are shown as text; randomToken,
 * newPublicId and sha256Hex are such chains. A failing OpenSSL call surfaces as
 * std::runtime_error, whereas the decoders report bad text by returning false. No state is kept
 * between calls.
 */
#include "util/crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/crypto.h>

#include <array>
#include <stdexcept>

namespace vorandell::util {

std::string randomBytes(std::size_t count) {
  std::string out(count, '\0');
  // RAND_bytes returns 1 on success; anything else throws, so a buffer still full of zeros is not
  // handed out as random. A count of 0 skips the call and yields an empty string.
  if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1) {
    throw std::runtime_error("random source unavailable");
  }
  return out;
}

std::string randomToken(std::size_t bytes) { return base64UrlEncode(randomBytes(bytes)); }

std::string newPublicId() {
  std::string b = randomBytes(16);
  // The high half of byte 6 becomes the version and the top two bits of byte 8 the variant, which
  // leaves 122 random bits: 0xff turns into 0x4f here and into 0xbf on the next line.
  b[6] = static_cast<char>((b[6] & 0x0f) | 0x40);
  b[8] = static_cast<char>((b[8] & 0x3f) | 0x80);
  const std::string hex = toHex(b);
  // 16 bytes give 32 digits, cut at 8, 12, 16 and 20; with the four hyphens the result has 36
  // characters.
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
         hex.substr(20);
}

std::string sha256(std::string_view data) {
  // Sized for the largest digest OpenSSL has; `len` receives the bytes really written (32 for
  // SHA-256), and just those are copied out.
  std::array<unsigned char, EVP_MAX_MD_SIZE> md{};
  unsigned int len = 0;
  if (EVP_Digest(data.data(), data.size(), md.data(), &len, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("sha256 failed");
  }
  return std::string(reinterpret_cast<const char*>(md.data()), len);
}

std::string sha256Hex(std::string_view data) { return toHex(sha256(data)); }

static std::string hmac(const EVP_MD* md, std::string_view key, std::string_view data) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
  unsigned int len = 0;
  if (!HMAC(md, key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
            data.size(), out.data(), &len)) {
    throw std::runtime_error("hmac failed");
  }
  return std::string(reinterpret_cast<const char*>(out.data()), len);
}

std::string hmacSha256(std::string_view key, std::string_view data) { return hmac(EVP_sha256(), key, data); }
std::string hmacSha1(std::string_view key, std::string_view data) { return hmac(EVP_sha1(), key, data); }

bool constantTimeEquals(std::string_view a, std::string_view b) {
  // CRYPTO_memcmp reads a.size() bytes from both sides, so the size test must come first and stop
  // the evaluation when the lengths differ.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string toHex(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // The loop variable is unsigned because a plain char of 0x80 or more could be negative, and c >>
  // 4 would then index before the table.
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 0x0f]);
  }
  return out;
}

static std::string base64With(std::string_view bytes, const char* alphabet, bool pad) {
  std::string out;
  // Each started group of three bytes takes four characters: 4 bytes reserve (4 + 2) / 3 * 4 = 8.
  // Without padding the text may end up shorter.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Without the cast a byte of 0x80 or more could be sign-extended and spoil the higher bits of
  // the group.
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
    out.push_back(alphabet[(v >> 18) & 63]);
    out.push_back(alphabet[(v >> 12) & 63]);
    out.push_back(alphabet[(v >> 6) & 63]);
    out.push_back(alphabet[v & 63]);
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // One leftover byte gives two characters, two give three. "M" (0x4d) makes v = 0x4d0000, whose
    // top groups are 19 and 16, so the output is "TQ", or "TQ==" when padded.
    const unsigned v = (at(i) << 16) | (rest == 2 ? at(i + 1) << 8 : 0);
    out.push_back(alphabet[(v >> 18) & 63]);
    out.push_back(alphabet[(v >> 12) & 63]);
    if (rest == 2) out.push_back(alphabet[(v >> 6) & 63]);
    if (pad) out.append(rest == 1 ? "==" : "=");
  }
  return out;
}

std::string base64UrlEncode(std::string_view bytes) {
  return base64With(bytes, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_", false);
}

std::string base64Encode(std::string_view bytes) {
  return base64With(bytes, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/", true);
}

bool base64UrlDecode(std::string_view text, std::string& out) {
  out.clear();
  // A last group of 2 or 3 characters carries 1 or 2 bytes, but a single character carries 6 bits,
  // less than a byte.
  if (text.size() % 4 == 1) return false;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '-') v = 62;
    else if (c == '_') v = 63;
    else return false;
    // Bits already written out stay in the upper part of `buffer` and are masked off below. "TQ"
    // gives 19 * 64 + 16 = 1232 with 12 bits; 1232 >> 4 is 77, the "M" again. When a later
    // character is refused, `out` keeps the bytes decoded so far, so the result must be tested
    // first.
    buffer = (buffer << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xff));
    }
  }
  return true;
}

std::string base32Encode(std::string_view bytes) {
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (unsigned char c : bytes) {
    buffer = (buffer << 8) | c;
    bits += 8;
    // A loop, since up to 4 waiting bits plus 8 new ones can fill two characters.
    while (bits >= 5) {
      bits -= 5;
      out.push_back(alphabet[(buffer >> bits) & 31]);
    }
  }
  // Leftover bits are filled with zeros on the right: "f" (01100110) gives 01100 = M, then 110
  // becomes 11000 = Y.
  if (bits > 0) out.push_back(alphabet[(buffer << (5 - bits)) & 31]);
  return out;
}

bool base32Decode(std::string_view text, std::string& out) {
  out.clear();
  unsigned buffer = 0;
  int bits = 0;
  for (char c : text) {
    // Padding and spaces are skipped wherever they stand, so a secret typed in groups decodes too,
    // as does lower case below. There is no length check: fewer than 8 bits left at the end are
    // dropped.
    if (c == '=' || c == ' ') continue;
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a';
    else if (c >= '2' && c <= '7') v = c - '2' + 26;
    else return false;
    buffer = (buffer << 5) | static_cast<unsigned>(v);
    bits += 5;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xff));
    }
  }
  return true;
}

}  // namespace vorandell::util
