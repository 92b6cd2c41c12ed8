/*
 * Computes and checks six-digit time codes and prepares what an authenticator app needs for
 * enrolment. totpCode is the base: totpStepOf calls it for three neighbouring steps, and
 * totpMatches only asks whether a step was found. For enrolment, otpauthUri builds the address and
 * qrDataUrl can turn such text into an image. No state is kept here, so remembering an accepted
 * step is up to the caller.
 */
#include "auth/totp.h"

#include <qrencode.h>

#include <cstdio>
#include <stdexcept>

#include "util/crypto.h"

namespace vorandell::auth {

std::string totpCode(std::string_view secret, std::int64_t unixSeconds) {
  std::uint64_t counter = static_cast<std::uint64_t>(unixSeconds / 30);
  std::string message(8, '\0');
  // The counter is written big-endian, lowest byte last: second 59 gives step 1, so the message is
  // seven zero bytes and then 1.
  for (int i = 7; i >= 0; --i) {
    message[static_cast<std::size_t>(i)] = static_cast<char>(counter & 0xff);
    counter >>= 8;
  }
  const std::string mac = util::hmacSha1(secret, message);
  // The last four bits choose an offset of 0 to 15, so the four bytes read end at index 18 at
  // most, inside a 20-byte SHA-1 result.
  const int offset = mac.back() & 0x0f;
  const auto byte = [&](int k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(mac[static_cast<std::size_t>(offset + k)])); };
  // Clearing the top bit leaves a 31-bit value, free of any sign question.
  const std::uint32_t binary = ((byte(0) & 0x7f) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
  char digits[8];
  // Leading zeros are part of the code: a remainder of 42 becomes "000042".
  std::snprintf(digits, sizeof digits, "%06u", binary % 1000000);
  return digits;
}

std::optional<std::int64_t> totpStepOf(std::string_view secret, std::string_view code, std::int64_t unixSeconds) {
  if (code.size() != 6) return std::nullopt;
  std::optional<std::int64_t> matched;
  // Every candidate is compared, so the time taken does not tell which step matched.
  for (int offset = -1; offset <= 1; ++offset) {
    const auto at = unixSeconds + offset * 30;
    // At second 100 the candidates are steps 2, 3 and 4; a later match overwrites an earlier one,
    // so the newest wins.
    if (util::constantTimeEquals(totpCode(secret, at), code)) matched = at / 30;
  }
  return matched;
}

bool totpMatches(std::string_view secret, std::string_view code, std::int64_t unixSeconds) {
  return totpStepOf(secret, code, unixSeconds).has_value();
}

namespace {
std::string percentEncode(std::string_view s) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '@') {
      out.push_back(static_cast<char>(c));
    } else {
      // Anything else becomes a percent sign and two hex digits, so a space turns into "%20".
      out += {'%', hex[c >> 4], hex[c & 15]};
    }
  }
  return out;
}
}  // namespace

std::string otpauthUri(std::string_view base32Secret, std::string_view account) {
  return "otpauth://totp/VORANDELL:" + percentEncode(account) + "?secret=" + std::string(base32Secret) +
         "&issuer=VORANDELL&algorithm=SHA1&digits=6&period=30";
}

std::string qrDataUrl(const std::string& text) {
  QRcode* code = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
  if (!code) throw std::runtime_error("QR encoding failed");
  // Four blank modules on each side let scanners find the edge: a 21-module code gives a 29-unit
  // picture.
  const int quiet = 4;
  const int size = code->width + 2 * quiet;
  std::string path;
  for (int y = 0; y < code->width; ++y) {
    for (int x = 0; x < code->width; ++x) {
      // The lowest bit of each module byte is its colour, 1 being black; the other bits are the
      // library's own flags.
      if (code->data[y * code->width + x] & 1) {
        path += "M" + std::to_string(x + quiet) + " " + std::to_string(y + quiet) + "h1v1h-1z";
      }
    }
  }
  QRcode_free(code);
  const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(size) + " " +
                          std::to_string(size) + "\" shape-rendering=\"crispEdges\"><rect width=\"100%\" height=\"100%\" "
                          "fill=\"#fff\"/><path fill=\"#000\" d=\"" + path + "\"/></svg>";
  return "data:image/svg+xml;base64," + util::base64Encode(svg);
}

}  // namespace vorandell::auth
