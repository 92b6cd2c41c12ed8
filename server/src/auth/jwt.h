#pragma once
// Access tokens: compact JWTs signed with HMAC-SHA256.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vorandell::auth {

std::string signJwt(const nlohmann::json& claims, std::string_view key);
// The claims of a token whose signature is valid and whose `exp` (seconds) is after `now`.
std::optional<nlohmann::json> verifyJwt(std::string_view token, std::string_view key, std::int64_t now);

}  // namespace vorandell::auth
