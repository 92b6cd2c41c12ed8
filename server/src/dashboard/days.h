#pragma once
// The statistics count by the user's calendar days: each day runs from one local midnight of their
// zone to the next, so a day may last 23 or 25 hours around a clock change.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorandell::dashboard {

class Days {
 public:
  // The `count` local days ending with the one holding `now` (today), in `zone` (a known zone).
  Days(std::int64_t now, const std::string& zone, int count);

  int count() const { return static_cast<int>(dates_.size()); }
  const std::string& date(int day) const { return dates_[day]; }  // "YYYY-MM-DD"
  std::int64_t start(int day) const { return starts_[day]; }      // day == count(): the end of today
  std::int64_t startOfToday() const { return starts_[count() - 1]; }
  std::int64_t endOfToday() const { return starts_.back(); }
  // The day holding `instant`; nullopt outside the window.
  std::optional<int> dayOf(std::int64_t instant) const;

 private:
  std::vector<std::string> dates_;
  std::vector<std::int64_t> starts_;
};

}  // namespace vorandell::dashboard
