#include "work/schedule.h"

#include <libical/ical.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <mutex>
#include <regex>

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
constexpr int kMaxCount = 100000;

icaltimezone* zoneNamed(const std::string& name) {
  if (name == "UTC" || name == "Etc/UTC") return icaltimezone_get_utc_timezone();
  return icaltimezone_get_builtin_timezone(name.c_str());
}

bool validDate(int year, int month, int day) {
  if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= days[month - 1] + (month == 2 && leap ? 1 : 0);
}

struct icalrecurrencetype parseRule(const std::string& rule) {
  icalerror_set_errors_are_fatal(0);
  icalerror_clear_errno();
  return icalrecurrencetype_from_string(rule.c_str());
}

// The end of the series as Unix seconds, when the rule has UNTIL. A date-only UNTIL includes that
// whole day in the series' zone; a floating date-time is read in that zone too.
std::optional<std::int64_t> untilOf(const struct icalrecurrencetype& rule, icaltimezone* zone) {
  if (icaltime_is_null_time(rule.until)) return std::nullopt;
  struct icaltimetype until = rule.until;
  if (until.is_date) {
    until.is_date = 0;
    until.hour = 23;
    until.minute = 59;
    until.second = 59;
  }
  icaltimezone* in = icaltime_is_utc(until) ? icaltimezone_get_utc_timezone() : zone;
  return static_cast<std::int64_t>(icaltime_as_timet_with_zone(until, in));
}

}  // namespace

std::optional<std::int64_t> parseInstant(std::string_view text) {
  static const std::regex pattern(
      R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2})(?:\.\d{1,9})?)?(Z|[+-]\d{2}:\d{2})$)");
  std::cmatch m;
  if (text.size() > 40 || !std::regex_match(text.begin(), text.end(), m, pattern)) return std::nullopt;
  const int year = std::stoi(m[1]), month = std::stoi(m[2]), day = std::stoi(m[3]);
  const int hour = std::stoi(m[4]), minute = std::stoi(m[5]), second = m[6].matched ? std::stoi(m[6]) : 0;
  if (!validDate(year, month, day) || hour > 23 || minute > 59 || second > 59) return std::nullopt;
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
  if (!validDate(t.year, t.month, t.day) || t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
  std::lock_guard lock(icalMutex());
  icaltimezone* z = zoneNamed(zone);
  if (!z) return std::nullopt;
  return static_cast<std::int64_t>(icaltime_as_timet_with_zone(t, z));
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
  if (rule.empty()) return "must not be empty";
  if (rule.size() > 500) return "must have at most 500 characters";
  if (rule.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789=;,+-:") != std::string::npos) {
    return "is not a valid recurrence rule";
  }
  std::lock_guard lock(icalMutex());
  const auto parsed = parseRule(rule);
  if (parsed.freq == ICAL_NO_RECURRENCE || icalerrno != ICAL_NO_ERROR) return "is not a valid recurrence rule";
  if (parsed.freq != ICAL_DAILY_RECURRENCE && parsed.freq != ICAL_WEEKLY_RECURRENCE &&
      parsed.freq != ICAL_MONTHLY_RECURRENCE && parsed.freq != ICAL_YEARLY_RECURRENCE) {
    return "must repeat daily, weekly, monthly or yearly";
  }
  if (parsed.interval < 1) return "INTERVAL must be 1 or more";
  if (parsed.count < 0 || parsed.count > kMaxCount) return "COUNT must be from 1 to " + std::to_string(kMaxCount);
  return std::nullopt;
}

std::optional<std::int64_t> occurrenceAfter(const Series& series, std::int64_t after) {
  std::lock_guard lock(icalMutex());
  icaltimezone* zone = zoneNamed(series.zone);
  if (!zone) return std::nullopt;
  const auto rule = parseRule(series.rule);
  if (rule.freq == ICAL_NO_RECURRENCE) return std::nullopt;
  const auto until = untilOf(rule, zone);
  if (until && after >= *until) return std::nullopt;
  // The end is checked here, in the item's zone, rather than by the iterator, which compares a
  // date-only UNTIL with the start of that day.
  auto open = rule;
  open.until = icaltime_null_time();

  const struct icaltimetype start = icaltime_from_timet_with_zone(static_cast<time_t>(series.start), 0, zone);
  icalrecur_iterator* it = icalrecur_iterator_new(open, start);
  if (!it) return std::nullopt;
  // Without COUNT the iterator can start at the search point instead of walking from DTSTART.
  if (rule.count == 0 && after > series.start) {
    icalrecur_iterator_set_start(it, icaltime_from_timet_with_zone(static_cast<time_t>(after), 0, zone));
  }
  std::optional<std::int64_t> found;
  for (int step = 0; step < kMaxSteps; ++step) {
    const struct icaltimetype next = icalrecur_iterator_next(it);
    if (icaltime_is_null_time(next)) break;
    const auto at = static_cast<std::int64_t>(icaltime_as_timet_with_zone(next, zone));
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
