#include "auth/jwt.h"

#include "util/crypto.h"

namespace vorandell::auth {

namespace {
const std::string& encodedHeader() {
  static const std::string header = util::base64UrlEncode(R"({"alg":"HS256","typ":"JWT"})");
  return header;
}
}  // namespace

std::string signJwt(const nlohmann::json& claims, std::string_view key) {
  const std::string signingInput = encodedHeader() + "." + util::base64UrlEncode(claims.dump());
  return signingInput + "." + util::base64UrlEncode(util::hmacSha256(key, signingInput));
}

std::optional<nlohmann::json> verifyJwt(std::string_view token, std::string_view key, std::int64_t now) {
  const auto firstDot = token.find('.');
  const auto secondDot = token.find('.', firstDot == std::string_view::npos ? 0 : firstDot + 1);
  if (firstDot == std::string_view::npos || secondDot == std::string_view::npos ||
      token.find('.', secondDot + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  // Only our own header is accepted, which pins the algorithm (no "none", no key confusion).
  if (token.substr(0, firstDot) != encodedHeader()) return std::nullopt;
  std::string signature;
  if (!util::base64UrlDecode(token.substr(secondDot + 1), signature)) return std::nullopt;
  const auto expected = util::hmacSha256(key, token.substr(0, secondDot));
  if (!util::constantTimeEquals(signature, expected)) return std::nullopt;
  std::string payload;
  if (!util::base64UrlDecode(token.substr(firstDot + 1, secondDot - firstDot - 1), payload)) return std::nullopt;
  auto claims = nlohmann::json::parse(payload, nullptr, false);
  if (claims.is_discarded() || !claims.is_object() || !claims.contains("exp") || !claims["exp"].is_number_integer()) {
    return std::nullopt;
  }
  if (claims["exp"].get<std::int64_t>() <= now) return std::nullopt;
  return claims;
}

}  // namespace vorandell::auth
