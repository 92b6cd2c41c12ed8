#pragma once
// Brute-force protection: counts failures per key (an e-mail address, a user, a client address) in
// a window and blocks the key for the rest of the window once it has failed too often. Counters
// live in the database, so a restart does not hand an attacker a fresh budget.
#include <cstdint>
#include <optional>
#include <string>

#include "store/db.h"

namespace vorandell::auth {

class Throttle {
 public:
  // `scope` keeps the counters of different throttles apart in the shared table.
  Throttle(std::string scope, int maxFailures, std::int64_t windowSeconds)
      : scope_(std::move(scope)), maxFailures_(maxFailures), window_(windowSeconds) {}

  // Seconds until the key may try again, when it is blocked now.
  std::optional<std::int64_t> blockedFor(store::Connection& db, const std::string& key, std::int64_t now) const;
  void fail(store::Connection& db, const std::string& key, std::int64_t now) const;
  void clear(store::Connection& db, const std::string& key) const;

 private:
  std::string scope_;
  int maxFailures_;
  std::int64_t window_;
};

}  // namespace vorandell::auth
