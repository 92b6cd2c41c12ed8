#pragma once
// When a schedule sends. A slot is a local calendar date plus the schedule's hour in its zone:
// on a night the clocks skip that hour it falls at the first instant after the gap (02:00 → 03:00),
// and on a night the hour happens twice it is the first of the two — a date has one slot at most,
// so the repeated hour sends once. Slots are keyed by date and hour, never by instant.
#include <cstdint>
#include <optional>
#include <string>

namespace vorandell::reports {

enum class Frequency { Daily, Weekly, Monthly };

struct Cadence {
  Frequency frequency = Frequency::Weekly;
  int hour = 8;
  int dayOfWeek = 1;   // weekly: 1 Monday … 7 Sunday
  int dayOfMonth = 1;  // monthly: 1–28
  std::string zone;    // a zone the zone database knows
};

struct Slot {
  std::string key;  // "YYYY-MM-DDTHH", local
  std::int64_t at = 0;
};

// The first slot strictly after `after`.
Slot slotAfter(const Cadence& cadence, std::int64_t after);
// The latest slot at or before `now`; nullopt when none falls in the 62 days before.
std::optional<Slot> slotAtOrBefore(const Cadence& cadence, std::int64_t now);

}  // namespace vorandell::reports
