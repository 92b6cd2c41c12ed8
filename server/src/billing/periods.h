#pragma once
// Monthly billing periods in the organisation's time zone: a period that began on the 31st at 10:00
// Madrid time ends on the last day of a shorter month at 10:00 Madrid time, and the one after
// returns to the 31st; daylight-saving changes move the UTC instant, never the wall-clock time.
#include <cstdint>
#include <string>

namespace vorandell::billing {

struct Anchor {
  int day = 1;          // local day of the month periods start on
  std::string time;     // local "HH:MM:00"
};

// The zone a stored name stands for; an empty or unknown name reads as UTC.
std::string zoneOrUtc(const std::string& zone);

// The anchor of periods starting at `instant` in `zone`.
Anchor anchorAt(std::int64_t instant, const std::string& zone);

// The instant `months` calendar months after the local month of `from`, on the anchor's day
// (clamped to the month's length) at the anchor's time, in `zone`.
std::int64_t addMonths(std::int64_t from, const Anchor& anchor, const std::string& zone, int months = 1);

// "YYYY-MM-DD" local date of `instant` in `zone`.
std::string localDate(std::int64_t instant, const std::string& zone);

}  // namespace vorandell::billing
