#include "reports/entitlement.h"

#include <algorithm>

namespace vorandell::reports {

std::optional<Owner> ownerNow(store::Connection& db, std::int64_t userId, std::int64_t tenantId) {
  auto st = db.query(
      "SELECT u.public_id, u.tenant_id, t.public_id, u.is_super_admin, u.is_tenant_owner, u.email, u.name "
      "FROM users u JOIN tenants t ON t.id = ? WHERE u.id = ? AND u.status = 1",
      tenantId, userId);
  if (!st.step()) return std::nullopt;
  Owner owner;
  auto& p = owner.principal;
  p.userId = userId;
  p.userPublicId = st.text(0);
  p.tenantId = tenantId;
  p.tenantPublicId = st.text(2);
  p.isSuperAdmin = st.boolean(3);
  const bool home = st.i64(1) == tenantId;
  if (!home && !p.isSuperAdmin) return std::nullopt;
  // As when signing in: roles count in the user's own organisation only.
  p.isTenantOwner = home && st.boolean(4);
  owner.email = st.text(5);
  owner.name = st.text(6);
  if (home) {
    for (auto roles = db.query("SELECT role FROM user_roles WHERE user_id = ? ORDER BY role", userId); roles.step();) {
      p.roles.push_back(roles.text(0));
    }
  }
  return owner;
}

std::vector<std::string> allowedRecipients(store::TenantScope& scope, const api::Principal& user, const std::string& ownEmail) {
  std::vector<std::string> allowed;
  // Stored lower-cased already; the own address is listed first even when it is also an admin's.
  if (user.isTenantOwner || user.hasAnyRole({"tenant_owner", "admin", "manager"})) {
    for (auto st = scope.query(
             "SELECT u.email FROM users u WHERE u.tenant_id = :tenant AND u.status = 1 AND (u.is_tenant_owner = 1 OR "
             "EXISTS (SELECT 1 FROM user_roles r WHERE r.user_id = u.id AND r.role IN ('tenant_owner', 'admin'))) "
             "ORDER BY u.email");
         st.step();) {
      allowed.push_back(st.text(0));
    }
  }
  allowed.erase(std::remove(allowed.begin(), allowed.end(), ownEmail), allowed.end());
  allowed.insert(allowed.begin(), ownEmail);
  return allowed;
}

dashboard::Scope widestScope(const api::Principal& user) {
  for (const auto scope : {dashboard::Scope::Global, dashboard::Scope::Team}) {
    if (dashboard::mayRead(user, scope)) return scope;
  }
  return dashboard::Scope::Personal;
}

}  // namespace vorandell::reports
