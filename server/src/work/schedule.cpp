#include "work/schedule.h"

#include <libical/ical.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <regex>
#include <utility>

#include "work/rule_syntax.h"

namespace vorandell::work {

namespace {

// libical keeps its zone cache and error state in globals.
std::mutex& icalMutex() {
  static std::mutex m;
  return m;
}

// Iterations allowed while looking for one occurrence. COUNT is capped below this, and rules
// without COUNT jump straight to the search start, so only pathological rules get near it.
constexpr int kMaxSteps = 200000;
constexpr std::int64_t kDay = 86400;

icaltimezone* zoneNamed(const std::string& name) {
  if (name == "UTC" || name == "Etc/UTC") return icaltimezone_get_utc_timezone();
  return icaltimezone_get_builtin_timezone(name.c_str());
}

// A wall-clock time in `zone` as Unix seconds, read the way RFC 5545 reads local times: a time the
// clocks skip (02:30 on the night they go forward) takes the offset in force before the jump, so it
// lands where an unmoved clock would show it (03:30 summer time), and a time that happens twice
// (the night they go back) is the first of the two. libical alone reads the first an hour early and
// picks either of the second.
std::int64_t wallClockToUtc(struct icaltimetype local, icaltimezone* zone) {
  local.is_date = 0;
  const auto asWritten = [](struct icaltimetype t) {
    t.zone = nullptr;
    return static_cast<std::int64_t>(icaltime_as_timet(t));
  };
  const auto offsetAt = [&](std::int64_t instant) {
    return asWritten(icaltime_from_timet_with_zone(static_cast<time_t>(instant), 0, zone)) - instant;
  };
  const std::int64_t wanted = asWritten(local);
  const auto guess = static_cast<std::int64_t>(icaltime_as_timet_with_zone(local, zone));
  const auto shows = [&](std::int64_t instant) { return instant + offsetAt(instant) == wanted; };
  // Zones change their offset at most once within a few hours, so six hours before the guess the
  // offset is the one before any change around this time.
  constexpr std::int64_t kBeforeAnyChange = 6 * 3600;
  const std::int64_t withEarlierOffset = wanted - offsetAt(guess - kBeforeAnyChange);
  if (shows(withEarlierOffset)) return withEarlierOffset;
  if (shows(guess)) return guess;
  return withEarlierOffset;
}

struct icalrecurrencetype parseRule(const std::string& rule) {
  icalerror_set_errors_are_fatal(0);
  icalerror_clear_errno();
  return icalrecurrencetype_from_string(rule.c_str());
}

// The end of the series: the last second of the UNTIL date in the series' own zone. The clients
// write UNTIL as that date with a fixed UTC time; read as UTC it would end the series in the
// afternoon west of Greenwich and spill into the next day east of it.
std::optional<std::int64_t> untilOf(const std::string& rule, icaltimezone* zone) {
  const auto date = untilDate(rule);
  if (!date) return std::nullopt;
  struct icaltimetype end = icaltime_null_time();
  end.year = date->year;
  end.month = date->month;
  end.day = date->day;
  end.hour = 23;
  end.minute = 59;
  end.second = 59;
  return wallClockToUtc(end, zone);
}

}  // namespace

std::optional<std::int64_t> parseInstant(std::string_view text) {
  static const std::regex pattern(
      R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2})(?:\.\d{1,9})?)?(Z|[+-]\d{2}:\d{2})$)");
  std::cmatch m;
  if (text.size() > 40 || !std::regex_match(text.begin(), text.end(), m, pattern)) return std::nullopt;
  const int year = std::stoi(m[1]), month = std::stoi(m[2]), day = std::stoi(m[3]);
  const int hour = std::stoi(m[4]), minute = std::stoi(m[5]), second = m[6].matched ? std::stoi(m[6]) : 0;
  if (!isCalendarDate(year, month, day) || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  std::int64_t seconds = timegm(&tm);
  const std::string zone = m[7];
  if (zone != "Z") {
    const int offsetHours = std::stoi(zone.substr(1, 2)), offsetMinutes = std::stoi(zone.substr(4, 2));
    if (offsetHours > 14 || offsetMinutes > 59) return std::nullopt;
    const std::int64_t offset = offsetHours * 3600 + offsetMinutes * 60;
    seconds += zone[0] == '+' ? -offset : offset;
  }
  return seconds;
}

bool knownZone(const std::string& zone) {
  std::lock_guard lock(icalMutex());
  return zoneNamed(zone) != nullptr;
}

std::optional<std::int64_t> localToUtc(std::string_view local, const std::string& zone) {
  static const std::regex pattern(R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2})(?:\.\d{1,3})?)?$)");
  std::cmatch m;
  if (local.size() > 30 || !std::regex_match(local.begin(), local.end(), m, pattern)) return std::nullopt;
  struct icaltimetype t = icaltime_null_time();
  t.year = std::stoi(m[1]);
  t.month = std::stoi(m[2]);
  t.day = std::stoi(m[3]);
  t.hour = std::stoi(m[4]);
  t.minute = std::stoi(m[5]);
  t.second = m[6].matched ? std::stoi(m[6]) : 0;
  if (!isCalendarDate(t.year, t.month, t.day) || t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
  std::lock_guard lock(icalMutex());
  icaltimezone* z = zoneNamed(zone);
  if (!z) return std::nullopt;
  return wallClockToUtc(t, z);
}

std::optional<WallClock> wallClockOf(std::int64_t instant, const std::string& zone) {
  std::lock_guard lock(icalMutex());
  icaltimezone* z = zoneNamed(zone);
  if (!z) return std::nullopt;
  const auto local = icaltime_from_timet_with_zone(static_cast<time_t>(instant), 0, z);
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", local.year, local.month, local.day);
  return WallClock{.date = date, .hour = local.hour, .minute = local.minute};
}

std::optional<std::string> localDateOf(std::int64_t instant, const std::string& zone) {
  auto clock = wallClockOf(instant, zone);
  if (!clock) return std::nullopt;
  return std::move(clock->date);
}

std::string normaliseRule(std::string_view text) {
  std::string rule = std::string(text);
  const auto first = rule.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  rule = rule.substr(first, rule.find_last_not_of(" \t\r\n") - first + 1);
  std::transform(rule.begin(), rule.end(), rule.begin(), [](unsigned char c) { return std::toupper(c); });
  if (rule.rfind("RRULE:", 0) == 0) rule.erase(0, 6);
  return rule;
}

std::optional<std::string> ruleProblem(const std::string& rule) {
  if (auto problem = ruleSyntaxProblem(rule)) return problem;
  std::lock_guard lock(icalMutex());
  parseRule(rule);
  if (icalerrno != ICAL_NO_ERROR) return "is not a valid recurrence rule";
  return std::nullopt;
}

std::optional<std::int64_t> occurrenceAfter(const Series& series, std::int64_t after) {
  std::lock_guard lock(icalMutex());
  icaltimezone* zone = zoneNamed(series.zone);
  if (!zone) return std::nullopt;
  const auto rule = parseRule(series.rule);
  if (rule.freq == ICAL_NO_RECURRENCE) return std::nullopt;
  const auto until = untilOf(series.rule, zone);
  if (until && after >= *until) return std::nullopt;
  // The end is checked here, in the item's zone, rather than by the iterator, which reads UNTIL as
  // given.
  auto open = rule;
  open.until = icaltime_null_time();

  const struct icaltimetype start = icaltime_from_timet_with_zone(static_cast<time_t>(series.start), 0, zone);
  icalrecur_iterator* it = icalrecur_iterator_new(open, start);
  if (!it) return std::nullopt;
  // Without COUNT the iterator can start at the search point instead of walking from DTSTART.
  if (open.count == 0 && after > series.start) {
    icalrecur_iterator_set_start(it, icaltime_from_timet_with_zone(static_cast<time_t>(after), 0, zone));
  }
  std::optional<std::int64_t> found;
  for (int step = 0; step < kMaxSteps; ++step) {
    const struct icaltimetype next = icalrecur_iterator_next(it);
    if (icaltime_is_null_time(next)) break;
    // Occurrences a day or more before the search point (walking a long COUNT series) need no
    // exact reading of daylight-saving edges.
    if (icaltime_as_timet_with_zone(next, zone) + kDay < after) continue;
    const auto at = wallClockToUtc(next, zone);
    if (until && at > *until) break;
    if (at > after) {
      found = at;
      break;
    }
  }
  icalrecur_iterator_free(it);
  return found;
}

}  // namespace vorandell::work
