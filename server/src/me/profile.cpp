/*
 * Builds a user's profile as one JSON object from the user row joined to its tenant, the role rows
 * and the stored preferences laid over the defaults.
 */
#include "me/profile.h"

#include "api/errors.h"
#include "me/preferences.h"

namespace vorandell::me {

using nlohmann::json;

namespace {
// An absent column value becomes JSON null, so its key stays in the answer.
json nullable(const std::optional<std::string>& v) { return v ? json(*v) : json(nullptr); }
}  // namespace

json profileOf(store::Connection& db, std::int64_t userId) {
  auto st = db.query(
      "SELECT u.public_id, u.name, u.email, u.phone, u.locale, u.avatar_url, u.is_super_admin, u.is_tenant_owner, "
      "u.mfa_enabled, u.timezone_override, t.timezone, u.preferences_json, t.public_id, t.name, "
      "u.email_verified_at IS NOT NULL "
      "FROM users u JOIN tenants t ON t.id = u.tenant_id WHERE u.id = ?",
      userId);
  // The inner join also yields no row for a user whose tenant row is missing, so that case answers
  // 404 too.
  if (!st.step()) throw api::notFound("User not found");
  json roles = json::array();
  for (auto r = db.query("SELECT role FROM user_roles WHERE user_id = ? ORDER BY role", userId); r.step();) {
    roles.push_back(r.text(0));
  }
  // The user's own zone wins over the tenant's, and timezone is null when neither is set; both
  // parts are also answered separately.
  const auto override = st.optText(9);
  const auto tenantZone = st.optText(10);
  return {
      {"publicId", st.text(0)},
      {"name", st.text(1)},
      {"email", st.text(2)},
      {"phone", nullable(st.optText(3))},
      {"locale", nullable(st.optText(4))},
      {"avatarUrl", nullable(st.optText(5))},
      {"roles", roles},
      {"isSuperAdmin", st.boolean(6)},
      {"isTenantOwner", st.boolean(7)},
      {"mfaEnabled", st.boolean(8)},
      {"timezone", nullable(override ? override : tenantZone)},
      {"timezoneOverride", nullable(override)},
      {"tenantTimezone", nullable(tenantZone)},
      {"preferences", effectivePreferences(json::parse(st.text(11), nullptr, false))},
      {"tenantPublicId", st.text(12)},
      {"tenantName", st.text(13)},
      {"emailVerified", st.boolean(14)},
  };
}

}  // namespace vorandell::me
