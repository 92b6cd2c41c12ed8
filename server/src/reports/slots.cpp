#include "reports/slots.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "work/schedule.h"

namespace vorandell::reports {

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

// Every cadence has a slot at least once a month, so two months of dates always find one.
constexpr int kSearchDays = 62;

sys_days localDate(std::int64_t instant, const std::string& zone) {
  const auto text = work::localDateOf(instant, zone);
  int y = 0;
  unsigned m = 0, d = 0;
  if (!text || std::sscanf(text->c_str(), "%d-%u-%u", &y, &m, &d) != 3) throw std::logic_error("unknown zone " + zone);
  return sys_days(year_month_day(std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)));
}

bool matches(const Cadence& cadence, sys_days date) {
  switch (cadence.frequency) {
    case Frequency::Daily: return true;
    case Frequency::Weekly: return static_cast<int>(std::chrono::weekday(date).iso_encoding()) == cadence.dayOfWeek;
    case Frequency::Monthly: return static_cast<int>(static_cast<unsigned>(year_month_day(date).day())) == cadence.dayOfMonth;
  }
  return false;
}

Slot slotOn(const Cadence& cadence, sys_days date) {
  const year_month_day ymd(date);
  char key[32];
  std::snprintf(key, sizeof key, "%04d-%02u-%02uT%02d", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()), cadence.hour);
  // A skipped wall-clock hour reads with the offset before the jump, which is the instant after the gap.
  const auto at = work::localToUtc(std::string(key) + ":00:00", cadence.zone);
  if (!at) throw std::logic_error("no instant for " + std::string(key) + " in " + cadence.zone);
  return {key, *at};
}

}  // namespace

Slot slotAfter(const Cadence& cadence, std::int64_t after) {
  // The local date of `after` may already hold a slot later that day; a slot at most a day
  // earlier than that date's start cannot come after `after`.
  const auto first = localDate(after, cadence.zone) - days(1);
  for (int i = 0; i <= kSearchDays; ++i) {
    const auto date = first + days(i);
    if (!matches(cadence, date)) continue;
    const auto slot = slotOn(cadence, date);
    if (slot.at > after) return slot;
  }
  throw std::logic_error("no slot within two months");
}

std::optional<Slot> slotAtOrBefore(const Cadence& cadence, std::int64_t now) {
  const auto last = localDate(now, cadence.zone) + days(1);
  for (int i = 0; i <= kSearchDays; ++i) {
    const auto date = last - days(i);
    if (!matches(cadence, date)) continue;
    const auto slot = slotOn(cadence, date);
    if (slot.at <= now) return slot;
  }
  return std::nullopt;
}

}  // namespace vorandell::reports
