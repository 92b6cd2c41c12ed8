#include "auth/authenticator.h"

#include "api/errors.h"
#include "auth/jwt.h"
#include "util/clock.h"

namespace vorandell::auth {

namespace {

std::optional<std::string> bearerToken(const api::Request& request) {
  const auto header = request.header("authorization");
  if (!header || header->size() <= 7 || header->compare(0, 7, "Bearer ") != 0) return std::nullopt;
  return header->substr(7);
}

api::HttpError invalidToken() { return {401, "INVALID_TOKEN", "Your session has expired; sign in again"}; }

}  // namespace

api::Authenticator makeAuthenticator(const app::Context& context) {
  const std::string& key = context.secrets.jwtKey;
  return [&key](const api::Request& request) {
    const auto token = bearerToken(request);
    if (!token) throw api::unauthorized();
    const auto claims = verifyJwt(*token, key, util::nowSeconds());
    if (!claims || !(*claims)["sub"].is_string() || !(*claims)["sid"].is_string()) throw invalidToken();

    auto& db = request.db();
    auto st = db.query(
        "SELECT u.id, u.public_id, u.tenant_id, t.public_id, u.is_super_admin, u.is_tenant_owner, f.id "
        "FROM users u JOIN tenants t ON t.id = u.tenant_id "
        "JOIN session_families f ON f.user_id = u.id AND f.public_id = ? AND f.revoked_at IS NULL "
        "WHERE u.public_id = ? AND u.status = 1",
        (*claims)["sid"].get<std::string>(), (*claims)["sub"].get<std::string>());
    // A signed-out session or a deactivated user loses access at once, not when the token expires.
    if (!st.step()) throw invalidToken();
    api::Principal p;
    p.userId = st.i64(0);
    p.userPublicId = st.text(1);
    p.tenantId = st.i64(2);
    p.tenantPublicId = st.text(3);
    p.isSuperAdmin = st.boolean(4);
    p.isTenantOwner = st.boolean(5);
    p.sessionId = st.i64(6);

    const auto wanted = request.header("x-tenant-id");
    if (wanted && !wanted->empty() && *wanted != p.tenantPublicId) {
      // Only a super administrator may work in an organisation other than the user's own.
      if (!p.isSuperAdmin) throw api::HttpError(403, "TENANT_FORBIDDEN", "You do not belong to this organisation");
      auto tenant = db.query("SELECT id FROM tenants WHERE public_id = ?", *wanted);
      if (!tenant.step()) throw api::HttpError(403, "TENANT_FORBIDDEN", "You do not belong to this organisation");
      p.tenantId = tenant.i64(0);
      p.tenantPublicId = *wanted;
      p.isTenantOwner = false;
    } else {
      for (auto roles = db.query("SELECT role FROM user_roles WHERE user_id = ? ORDER BY role", p.userId); roles.step();) {
        p.roles.push_back(roles.text(0));
      }
    }
    return p;
  };
}

}  // namespace vorandell::auth
