#include "auth/throttle.h"

#include "util/crypto.h"

namespace vorandell::auth {

std::optional<std::int64_t> Throttle::blockedFor(store::Connection& db, const std::string& key,
                                                 std::int64_t now) const {
  auto st = db.query("SELECT failures, window_start FROM sign_in_throttle WHERE scope = ? AND key_hash = ?", scope_,
                     util::sha256Hex(key));
  if (!st.step()) return std::nullopt;
  const std::int64_t elapsed = now - st.i64(1);
  if (elapsed >= window_ || st.i64(0) < maxFailures_) return std::nullopt;
  return window_ - elapsed;
}

void Throttle::fail(store::Connection& db, const std::string& key, std::int64_t now) const {
  // Windows that have run out are dropped as new failures arrive, so the table stays as small as the attack.
  db.run("DELETE FROM sign_in_throttle WHERE scope = ? AND window_start <= ?", scope_, now - window_);
  // One statement, so concurrent failures of the same key all count. SET sees the row as it was.
  db.run("INSERT INTO sign_in_throttle (scope, key_hash, failures, window_start) VALUES (?, ?, 1, ?) "
         "ON CONFLICT (scope, key_hash) DO UPDATE SET "
         "failures = CASE WHEN excluded.window_start - window_start >= ? THEN 1 ELSE failures + 1 END, "
         "window_start = CASE WHEN excluded.window_start - window_start >= ? "
         "THEN excluded.window_start ELSE window_start END",
         scope_, util::sha256Hex(key), now, window_, window_);
}

void Throttle::clear(store::Connection& db, const std::string& key) const {
  db.run("DELETE FROM sign_in_throttle WHERE scope = ? AND key_hash = ?", scope_, util::sha256Hex(key));
}

}  // namespace vorandell::auth
