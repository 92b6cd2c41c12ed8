#pragma once
// The wall clock a user lives by: quiet hours and the daily digest are read in the user's own zone,
// so they follow daylight-saving changes.
#include <cstdint>
#include <string>

#include "store/db.h"

namespace vorandell::notify {

struct LocalTime {
  std::string date;  // YYYY-MM-DD
  int hour = 0;
  int minute = 0;
  int minuteOfDay() const { return hour * 60 + minute; }
};

// The wall clock in `zone` at `instant`; an unknown zone reads as UTC.
LocalTime localTimeOf(std::int64_t instant, const std::string& zone);

// The zone the user's screens show: their own, else their organisation's, else UTC. A stored name
// the zone database does not know is skipped.
std::string userZone(store::Connection& db, std::int64_t userId);

}  // namespace vorandell::notify
