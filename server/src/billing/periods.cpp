/*
 * Converts between UTC instants and local calendar terms, so that billing periods are counted in
 * calendar months. An Anchor taken with anchorAt holds the day and time to aim for, and addMonths
 * applies it to the local month of an instant. The conversions resolve the zone name through
 * zoneOrUtc and throw std::runtime_error when the schedule helpers give no result.
 */
#include "billing/periods.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "work/schedule.h"

namespace vorandell::billing {

namespace {

// The month must be 1 to 12, since it indexes the table directly.
int daysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::string zoneOrUtc(const std::string& zone) { return !zone.empty() && work::knownZone(zone) ? zone : "UTC"; }

Anchor anchorAt(std::int64_t instant, const std::string& zone) {
  const auto clock = work::wallClockOf(instant, zoneOrUtc(zone));
  if (!clock) throw std::runtime_error("billing: no wall clock for " + zone);
  char time[16];
  // Periods turn over on the minute: a period started at 10:00:41 runs to 10:00:00 a month later.
  std::snprintf(time, sizeof time, "%02d:%02d:00", clock->hour, clock->minute);
  return {std::stoi(clock->date.substr(8, 2)), time};
}

std::int64_t addMonths(std::int64_t from, const Anchor& anchor, const std::string& zone, int months) {
  const auto z = zoneOrUtc(zone);
  const auto date = localDate(from, z);
  int year = std::stoi(date.substr(0, 4));
  int month = std::stoi(date.substr(5, 2)) - 1 + months;
  // Month is zero-based here and may be negative, so the division has to round down: January minus
  // 2 gives -2, the year drops by 1 and the month becomes 11.
  year += month >= 0 ? month / 12 : (month - 11) / 12;
  month = ((month % 12) + 12) % 12 + 1;
  // Clamps the anchor's day, not the day of the starting date, so an anchor of 31 gives 28
  // February and then 31 March.
  const int day = std::min(anchor.day, daysIn(year, month));
  char local[40];
  std::snprintf(local, sizeof local, "%04d-%02d-%02dT%s", year, month, day, anchor.time.c_str());
  const auto instant = work::localToUtc(local, z);
  if (!instant) throw std::runtime_error(std::string("billing: cannot place ") + local + " in " + z);
  return *instant;
}

std::string localDate(std::int64_t instant, const std::string& zone) {
  const auto date = work::localDateOf(instant, zoneOrUtc(zone));
  if (!date) throw std::runtime_error("billing: no local date in " + zone);
  return *date;
}

}  // namespace vorandell::billing
