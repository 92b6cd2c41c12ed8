/*
 * Builds SQL fragments and runs tenant-bound lookups for handlers that embed members.
 * memberSummarySql and presenceSql go into a larger query, and memberFromSql and parseJsonArray
 * read JSON text from such a query back without throwing on malformed text.
 */
#include "org/members.h"

#include "util/clock.h"

namespace vorandell::org {

using nlohmann::json;

std::string memberSummarySql(std::string_view alias) {
  const std::string a(alias);
  return "CASE WHEN " + a + ".id IS NULL THEN NULL ELSE json_object('publicId', " + a + ".public_id, 'name', " + a +
         ".name, 'email', " + a + ".email, 'avatarUrl', " + a + ".avatar_url) END";
}

json memberFromSql(const std::optional<std::string>& text) {
  if (!text) return nullptr;
  return json::parse(*text, nullptr, false);
}

std::string presenceSql(std::string_view alias) {
  return "EXISTS (SELECT 1 FROM session_families f WHERE f.user_id = " + std::string(alias) +
         ".id AND f.revoked_at IS NULL AND f.last_used_at >= :onlineSince)";
}

// With a token life of 900 seconds and a clock at 10000, sessions used at 9040 or later count as
// online.
std::int64_t onlineSince(int accessTokenTtlSeconds) { return util::nowSeconds() - accessTokenTtlSeconds - 60; }

std::optional<std::int64_t> activeMemberId(store::TenantScope& scope, std::string_view publicId) {
  auto st = scope.query("SELECT id FROM users WHERE tenant_id = :tenant AND public_id = ? AND status = 1", publicId);
  if (!st.step()) return std::nullopt;
  return st.i64(0);
}

std::optional<std::int64_t> spaceId(store::TenantScope& scope, std::string_view publicId) {
  return scope.idOf("spaces", publicId);
}

std::optional<std::int64_t> teamId(store::TenantScope& scope, std::string_view publicId) {
  return scope.idOf("teams", publicId);
}

json parseJsonArray(const std::string& text) {
  auto value = json::parse(text, nullptr, false);
  // Malformed text parses to a discarded value, which is no array and so becomes [] too.
  return value.is_array() ? value : json::array();
}

}  // namespace vorandell::org
