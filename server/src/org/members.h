#pragma once
// Members as other resources embed them, and the lookups that turn public ids from request bodies
// into rows of the caller's organisation.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "store/tenant_scope.h"

namespace vorandell::org {

// SQL expression building the member summary (`publicId`, `name`, `email`, `avatarUrl`) of the
// `users` row aliased `alias` as JSON text; NULL when the row is absent (an outer join).
std::string memberSummarySql(std::string_view alias);
// The member summary read back from that JSON text; null for NULL.
nlohmann::json memberFromSql(const std::optional<std::string>& text);

// SQL condition: the `users` row aliased `alias` is online, that is it holds a session renewed or
// opened since the parameter `:onlineSince` (bind it with onlineSince()).
std::string presenceSql(std::string_view alias);
// Clients renew their access token before it expires, so a session unused for longer than one token
// life (plus a minute for the renewal round trip) has no client behind it.
std::int64_t onlineSince(int accessTokenTtlSeconds);

// Internal ids of this organisation's rows; nullopt when the public id names none (or a deactivated
// user).
std::optional<std::int64_t> activeMemberId(store::TenantScope& scope, std::string_view publicId);
std::optional<std::int64_t> spaceId(store::TenantScope& scope, std::string_view publicId);
std::optional<std::int64_t> teamId(store::TenantScope& scope, std::string_view publicId);

// An array built in SQL (json_group_array) read back; empty when the text is not an array.
nlohmann::json parseJsonArray(const std::string& text);

}  // namespace vorandell::org
