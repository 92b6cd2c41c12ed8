/*
 * Issues a random token and later finds its user again by hash. issueToken stores the hash with a
 * kind and an expiry and returns the plain token once. peekToken hashes what the caller presents
 * and looks for an unused, unexpired row of the same kind; consumeToken builds on it and then
 * marks rows used.
 */
#include "auth/tokens.h"

#include "util/clock.h"
#include "util/crypto.h"

namespace vorandell::auth {

namespace {
// These spellings are stored in auth_tokens.kind, so changing one leaves rows already issued
// unmatched.
const char* kindName(TokenKind kind) {
  switch (kind) {
    case TokenKind::Verification: return "verification";
    case TokenKind::MagicLink: return "magic_link";
    case TokenKind::MfaTicket: return "mfa";
  }
  return "";
}
}  // namespace

std::string tokenHash(std::string_view token) { return util::sha256Hex(token); }

std::string issueToken(store::Connection& db, TokenKind kind, std::int64_t userId, int ttlSeconds) {
  const std::string token = util::randomToken(32);
  const auto now = util::nowSeconds();
  db.run("INSERT INTO auth_tokens (kind, token_hash, user_id, created_at, expires_at) VALUES (?, ?, ?, ?, ?)",
         kindName(kind), tokenHash(token), userId, now, now + ttlSeconds);
  return token;
}

std::optional<std::int64_t> peekToken(store::Connection& db, TokenKind kind, std::string_view token) {
  // Empty or overlong input is refused before any hashing or query.
  if (token.empty() || token.size() > 200) return std::nullopt;
  auto st = db.query("SELECT user_id FROM auth_tokens WHERE token_hash = ? AND kind = ? AND used_at IS NULL AND expires_at > ?",
                     tokenHash(token), kindName(kind), util::nowSeconds());
  if (!st.step()) return std::nullopt;
  return st.i64(0);
}

std::optional<std::int64_t> consumeToken(store::Connection& db, TokenKind kind, std::string_view token) {
  const auto user = peekToken(db, kind, token);
  if (user) {
    db.run("UPDATE auth_tokens SET used_at = ? WHERE user_id = ? AND kind = ? AND used_at IS NULL", util::nowSeconds(),
           *user, kindName(kind));
  }
  return user;
}

}  // namespace vorandell::auth
