/*
 * Starts, renews and ends sign-in sessions, which live as a family row with a chain of refresh
 * token rows under it. Starting inserts the family and its first token; renewing looks the cookie
 * up by hash, marks that row as rotated and adds the next one. Both answer with a signed access
 * token whose sid claim is the family's public id, and logout uses that claim to find the family
 * again. Revocation is written to the family row, so it ends every refresh token of the chain at
 * once.
 */
#include "auth/sessions.h"

#include "api/errors.h"
#include "api/router.h"
#include "auth/jwt.h"
#include "auth/tokens.h"
#include "me/profile.h"
#include "util/clock.h"
#include "util/crypto.h"
#include "util/log.h"

namespace vorandell::auth {

namespace {

// Setting and clearing both build their attributes here, because a browser replaces or drops a
// stored cookie only when the path matches too. A maxAge of 0 makes it drop the cookie at once.
std::string cookieAttributes(const app::Context& context, int maxAge) {
  // Over plain http a Secure cookie is never stored; over https the client's other origin needs None.
  const bool https = context.settings.publicUrl.rfind("https://", 0) == 0;
  return std::string("Path=") + api::kApiPrefix + "/auth; Max-Age=" + std::to_string(maxAge) +
         (https ? "; SameSite=None; Secure" : "; SameSite=Lax");
}

api::Response& setRefreshCookie(api::Response& response, const app::Context& context, const std::string& token) {
  return response.cookie(kRefreshCookie, token, cookieAttributes(context, context.settings.refreshTtl));
}

api::Response& clearRefreshCookie(api::Response& response, const app::Context& context) {
  return response.cookie(kRefreshCookie, "", cookieAttributes(context, 0));
}

// The table receives only the hash, so the returned string is the one chance to hand the token to
// the client. Each token gets a full refreshTtl from now, so a session that keeps renewing keeps
// moving its expiry forward.
std::string issueRefreshToken(const app::Context& context, store::Connection& db, std::int64_t familyId) {
  const std::string token = util::randomToken(32);
  const auto now = util::nowSeconds();
  db.run("INSERT INTO refresh_tokens (family_id, token_hash, created_at, expires_at) VALUES (?, ?, ?, ?)", familyId,
         tokenHash(token), now, now + context.settings.refreshTtl);
  return token;
}

// The session answer: a new access token for this family plus the user's records.
api::Response sessionAnswer(const app::Context& context, store::Connection& db, std::int64_t userId,
                            const std::string& familyPublicId) {
  const auto profile = me::profileOf(db, userId);
  const auto now = util::nowSeconds();
  const nlohmann::json claims = {{"sub", profile["publicId"]},
                                 {"sid", familyPublicId},
                                 {"tid", profile["tenantPublicId"]},
                                 {"iat", now},
                                 {"exp", now + context.settings.accessTokenTtl}};
  return api::Response::ok({{"accessToken", signJwt(claims, context.secrets.jwtKey)},
                            {"user", profile},
                            {"tenantTimezone", profile["tenantTimezone"]},
                            {"tenantPublicId", profile["tenantPublicId"]},
                            {"tenantName", profile["tenantName"]}});
}

// The revoked_at IS NULL condition keeps the first time and reason: a logout after a reuse
// revocation changes nothing.
void revokeFamily(store::Connection& db, std::int64_t familyId, const std::string& reason) {
  db.run("UPDATE session_families SET revoked_at = ?, revoke_reason = ? WHERE id = ? AND revoked_at IS NULL",
         util::nowSeconds(), reason, familyId);
}

}  // namespace

api::Response startSession(const app::Context& context, store::Connection& db, std::int64_t userId) {
  const auto now = util::nowSeconds();
  const std::string familyPublicId = util::newPublicId();
  // The tenant is copied from the user's row inside the insert, so the caller passes only the user
  // id.
  db.run("INSERT INTO session_families (public_id, user_id, tenant_id, created_at, last_used_at) "
         "SELECT ?, id, tenant_id, ?, ? FROM users WHERE id = ?",
         familyPublicId, now, now, userId);
  // Read before issueRefreshToken inserts its own row, which would change the last insert id.
  const auto familyId = db.lastInsertId();
  db.run("UPDATE users SET last_login_at = ? WHERE id = ?", now, userId);
  auto response = sessionAnswer(context, db, userId, familyPublicId);
  return setRefreshCookie(response, context, issueRefreshToken(context, db, familyId));
}

api::Response renewSession(const app::Context& context, api::Request& request) {
  const auto cookie = request.cookie(kRefreshCookie);
  auto& db = request.db();
  const auto refuse = [&](const std::string& code) {
    auto response = api::Response::fail(401, code, "Your session has ended; sign in again");
    return clearRefreshCookie(response, context);
  };
  // Missing, empty or oversized cookies are turned away before any hashing or query.
  if (!cookie || cookie->empty() || cookie->size() > 200) return refuse("NO_SESSION");

  store::Transaction tx(db);
  auto st = db.query(
      "SELECT r.id, r.family_id, r.expires_at, r.rotated_at, f.public_id, f.revoked_at, f.user_id, u.status "
      "FROM refresh_tokens r JOIN session_families f ON f.id = r.family_id JOIN users u ON u.id = f.user_id "
      "WHERE r.token_hash = ?",
      tokenHash(*cookie));
  if (!st.step()) return refuse("INVALID_REFRESH_TOKEN");
  const auto tokenId = st.i64(0);
  const auto familyId = st.i64(1);
  const auto expiresAt = st.i64(2);
  const auto rotatedAt = st.optI64(3);
  const auto familyPublicId = st.text(4);
  const bool revoked = !st.isNull(5);
  const auto userId = st.i64(6);
  const bool active = st.i64(7) == 1;
  const auto now = util::nowSeconds();
  // Checked before rotation, so a replaced token of an already revoked family gets this code and
  // not REFRESH_TOKEN_REUSED. A token expiring exactly now is already refused.
  if (revoked || !active || expiresAt <= now) return refuse("INVALID_REFRESH_TOKEN");

  if (rotatedAt) {
    // With a grace of 30 seconds and a rotation at 1000, a request at 1020 is answered, while one
    // at 1030 revokes the family.
    if (now - *rotatedAt < context.settings.refreshGrace) {
      // Another window renewed with this cookie a moment ago and already holds the new one: answer
      // with a fresh access token and leave the cookie alone.
      auto response = sessionAnswer(context, db, userId, familyPublicId);
      tx.commit();
      return response;
    }
    revokeFamily(db, familyId, "reuse");
    // Committed before the refusal is returned, so that the revocation is kept although the
    // request fails.
    tx.commit();
    util::logLine("auth: a replaced renewal cookie was presented again; session " + familyPublicId + " revoked");
    return refuse("REFRESH_TOKEN_REUSED");
  }

  // The old row is marked and not deleted, since a later lookup must still find it to recognise
  // reuse. Marking it and inserting its successor share one transaction, so neither is stored
  // without the other.
  db.run("UPDATE refresh_tokens SET rotated_at = ? WHERE id = ?", now, tokenId);
  db.run("UPDATE session_families SET last_used_at = ? WHERE id = ?", now, familyId);
  const std::string next = issueRefreshToken(context, db, familyId);
  auto response = sessionAnswer(context, db, userId, familyPublicId);
  setRefreshCookie(response, context, next);
  tx.commit();
  return response;
}

api::Response endSession(const app::Context& context, api::Request& request) {
  auto& db = request.db();
  store::Transaction tx(db);
  // Cookie and bearer token are handled independently: either one is enough to end a session, and
  // if they name different families both are revoked. When neither matches, the answer is still a
  // success and the cookie is cleared.
  if (const auto cookie = request.cookie(kRefreshCookie)) {
    auto st = db.query("SELECT family_id FROM refresh_tokens WHERE token_hash = ?", tokenHash(*cookie));
    if (st.step()) revokeFamily(db, st.i64(0), "logout");
  }
  if (const auto header = request.header("authorization"); header && header->rfind("Bearer ", 0) == 0) {
    // An expired token still names the session to end; only the signature must be ours.
    if (const auto claims = verifyJwt(header->substr(7), context.secrets.jwtKey, 0); claims && (*claims)["sid"].is_string()) {
      auto st = db.query("SELECT id FROM session_families WHERE public_id = ?", (*claims)["sid"].get<std::string>());
      if (st.step()) revokeFamily(db, st.i64(0), "logout");
    }
  }
  tx.commit();
  auto response = api::Response::ok(nullptr);
  return clearRefreshCookie(response, context);
}

void revokeSessions(store::Connection& db, std::int64_t userId, std::int64_t keepFamilyId, const std::string& reason) {
  // Families revoked earlier keep their original time and reason.
  db.run("UPDATE session_families SET revoked_at = ?, revoke_reason = ? WHERE user_id = ? AND id != ? AND revoked_at IS NULL",
         util::nowSeconds(), reason, userId, keepFamilyId);
}

}  // namespace vorandell::auth
