#include "auth/throttle.h"

namespace vorandell::auth {

std::optional<std::int64_t> Throttle::blockedFor(const std::string& key, std::int64_t now) {
  std::lock_guard lock(mutex_);
  const auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  if (now - it->second.windowStart >= window_) {
    entries_.erase(it);
    return std::nullopt;
  }
  if (it->second.failures < maxFailures_) return std::nullopt;
  return window_ - (now - it->second.windowStart);
}

void Throttle::fail(const std::string& key, std::int64_t now) {
  std::lock_guard lock(mutex_);
  // Old entries are dropped as new failures arrive, so the table stays as small as the attack.
  if (entries_.size() > 100000) {
    for (auto it = entries_.begin(); it != entries_.end();) {
      it = now - it->second.windowStart >= window_ ? entries_.erase(it) : std::next(it);
    }
  }
  auto& entry = entries_[key];
  if (entry.failures == 0 || now - entry.windowStart >= window_) entry = Entry{0, now};
  ++entry.failures;
}

void Throttle::clear(const std::string& key) {
  std::lock_guard lock(mutex_);
  entries_.erase(key);
}

}  // namespace vorandell::auth
