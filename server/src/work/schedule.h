#pragma once
// Instants and recurrence: ISO 8601 text, wall-clock times in IANA zones, and RFC 5545 rules
// evaluated in the item's own zone (so a 09:00 item stays at 09:00 across daylight-saving changes).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorandell::work {

// "2026-03-28T08:00:00.000Z", "2026-03-28T08:00:00Z", "2026-03-28T09:00:00+01:00" → Unix seconds.
// Fractions of a second are dropped; nullopt for anything else.
std::optional<std::int64_t> parseInstant(std::string_view text);

// Whether the zone database used for recurrence knows this IANA name.
bool knownZone(const std::string& zone);
// The wall-clock text "YYYY-MM-DDTHH:mm:ss" read in `zone`, as Unix seconds; nullopt when malformed.
std::optional<std::int64_t> localToUtc(std::string_view local, const std::string& zone);

// The calendar date ("YYYY-MM-DD") on the wall in `zone` at `instant`; nullopt for an unknown zone.
std::optional<std::string> localDateOf(std::int64_t instant, const std::string& zone);

struct WallClock {
  std::string date;  // YYYY-MM-DD
  int hour = 0;
  int minute = 0;
};
// The date and time on the wall in `zone` at `instant`; nullopt for an unknown zone.
std::optional<WallClock> wallClockOf(std::int64_t instant, const std::string& zone);

// A rule as stored: trimmed, without a leading "RRULE:", upper-cased.
std::string normaliseRule(std::string_view text);
// Why a normalised rule cannot be used (see rule_syntax.h for the subset), or nullopt when it can.
std::optional<std::string> ruleProblem(const std::string& rule);

struct Series {
  std::string rule;       // normalised
  std::string zone;       // IANA name the occurrences fall in
  std::int64_t start = 0;  // the first occurrence (DTSTART), Unix seconds
};
// The first occurrence of the series strictly after `after`; nullopt once COUNT or UNTIL is reached.
std::optional<std::int64_t> occurrenceAfter(const Series& series, std::int64_t after);

}  // namespace vorandell::work
