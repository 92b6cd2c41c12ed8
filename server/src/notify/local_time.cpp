#include "notify/local_time.h"

#include <utility>

#include "work/schedule.h"

namespace vorandell::notify {

LocalTime localTimeOf(std::int64_t instant, const std::string& zone) {
  auto clock = work::wallClockOf(instant, zone);
  if (!clock) clock = work::wallClockOf(instant, "UTC");
  return {std::move(clock->date), clock->hour, clock->minute};
}

std::string userZone(store::Connection& db, std::int64_t userId) {
  auto st = db.query("SELECT u.timezone_override, t.timezone FROM users u JOIN tenants t ON t.id = u.tenant_id WHERE u.id = ?",
                     userId);
  if (!st.step()) return "UTC";
  for (int column : {0, 1}) {
    const auto zone = st.optText(column);
    if (zone && !zone->empty() && work::knownZone(*zone)) return *zone;
  }
  return "UTC";
}

}  // namespace vorandell::notify
