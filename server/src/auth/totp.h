#pragma once
// Time-based one-time passwords (RFC 6238: HMAC-SHA1, 30-second steps, 6 digits), the enrolment
// address and its QR code.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorandell::auth {

std::string totpCode(std::string_view secret, std::int64_t unixSeconds);
// Accepts the code of the current step or of one step either side (clock drift of the phone).
bool totpMatches(std::string_view secret, std::string_view code, std::int64_t unixSeconds);
// The newest of those steps (unixSeconds / 30) whose code is `code`, so a caller can refuse a step
// it has already accepted.
std::optional<std::int64_t> totpStepOf(std::string_view secret, std::string_view code, std::int64_t unixSeconds);
std::string otpauthUri(std::string_view base32Secret, std::string_view account);
// A data: address of an SVG picture of the QR code for `text`.
std::string qrDataUrl(const std::string& text);

}  // namespace vorandell::auth
