#include "dashboard/days.h"

#include <algorithm>
#include <stdexcept>

#include "work/schedule.h"

namespace vorandell::dashboard {

namespace {

// Days last 23 to 25 hours, so this long after a midnight always falls in the next day.
constexpr std::int64_t kIntoNextDay = 30 * 3600;

std::string dateOf(std::int64_t instant, const std::string& zone) {
  const auto date = work::localDateOf(instant, zone);
  if (!date) throw std::logic_error("unknown zone " + zone);
  return *date;
}

// Midnight of `date` in `zone`; where the clocks skip midnight, the first instant of that day.
std::int64_t midnightOf(const std::string& date, const std::string& zone) {
  const auto start = work::localToUtc(date + "T00:00:00", zone);
  if (!start) throw std::logic_error("no midnight for " + date + " in " + zone);
  return *start;
}

}  // namespace

Days::Days(std::int64_t now, const std::string& zone, int count) {
  const auto today = dateOf(now, zone);
  const auto todayStart = midnightOf(today, zone);
  starts_.assign(count + 1, 0);
  dates_.assign(count, {});
  starts_[count] = midnightOf(dateOf(todayStart + kIntoNextDay, zone), zone);
  dates_[count - 1] = today;
  starts_[count - 1] = todayStart;
  // Each earlier day is the date of the last second before the following day's midnight.
  for (int day = count - 2; day >= 0; --day) {
    dates_[day] = dateOf(starts_[day + 1] - 1, zone);
    starts_[day] = midnightOf(dates_[day], zone);
  }
}

std::optional<int> Days::dayOf(std::int64_t instant) const {
  if (instant < starts_.front() || instant >= starts_.back()) return std::nullopt;
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), instant);
  return static_cast<int>(after - starts_.begin()) - 1;
}

}  // namespace vorandell::dashboard
