#pragma once
// Brute-force protection: counts failures per key (an e-mail address, a user, a client address) in
// a sliding window and blocks the key for a while once it has failed too often.
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace vorandell::auth {

class Throttle {
 public:
  Throttle(int maxFailures, std::int64_t windowSeconds) : maxFailures_(maxFailures), window_(windowSeconds) {}

  // Seconds until the key may try again, when it is blocked now.
  std::optional<std::int64_t> blockedFor(const std::string& key, std::int64_t now);
  void fail(const std::string& key, std::int64_t now);
  void clear(const std::string& key);

 private:
  struct Entry {
    int failures = 0;
    std::int64_t windowStart = 0;
  };
  std::mutex mutex_;
  std::map<std::string, Entry> entries_;
  int maxFailures_;
  std::int64_t window_;
};

}  // namespace vorandell::auth
