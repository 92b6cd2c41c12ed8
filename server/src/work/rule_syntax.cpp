#include "work/rule_syntax.h"

#include <algorithm>
#include <map>
#include <regex>
#include <vector>

namespace vorandell::work {

namespace {

constexpr int kMaxInterval = 1000;
constexpr int kMaxCount = 100000;

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const auto at = text.find(separator, start);
    out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

// Digits only (no sign, point, exponent or hex), within [min, max].
std::optional<int> wholeNumber(const std::string& text, int min, int max) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const int n = std::stoi(text);
  if (n < min || n > max) return std::nullopt;
  return n;
}

// A list of signed, non-zero numbers whose size is at most `max`.
bool signedNumbers(const std::string& value, int max) {
  for (const auto& entry : split(value, ',')) {
    const bool sign = !entry.empty() && (entry[0] == '+' || entry[0] == '-');
    if (!wholeNumber(sign ? entry.substr(1) : entry, 1, max)) return false;
  }
  return true;
}

std::optional<CalendarDate> parseUntil(const std::string& value) {
  static const std::regex pattern(R"(^(\d{4})(\d{2})(\d{2})(?:T(\d{2})(\d{2})(\d{2})Z?)?$)");
  std::smatch m;
  if (!std::regex_match(value, m, pattern)) return std::nullopt;
  const CalendarDate date{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])};
  if (!isCalendarDate(date.year, date.month, date.day)) return std::nullopt;
  if (m[4].matched && (std::stoi(m[4]) > 23 || std::stoi(m[5]) > 59 || std::stoi(m[6]) > 59)) return std::nullopt;
  return date;
}

const std::regex& dayCode() {
  static const std::regex pattern(R"(^(MO|TU|WE|TH|FR|SA|SU)$)");
  return pattern;
}

std::optional<std::string> byDayProblem(const std::string& value, const std::string& freq) {
  static const std::regex entry(R"(^([+-]?)(\d{1,2})?(MO|TU|WE|TH|FR|SA|SU)$)");
  const bool ordinalsAllowed = freq == "MONTHLY" || freq == "YEARLY";
  for (const auto& day : split(value, ',')) {
    std::smatch m;
    if (!std::regex_match(day, m, entry) || (!m[2].matched && m[1].length() > 0)) {
      return "BYDAY must list day codes (MO, TU, WE, TH, FR, SA, SU), each optionally after a number such as 1MO or -1FR";
    }
    if (!m[2].matched) continue;
    if (!ordinalsAllowed) return "BYDAY may put a number before a day (1MO, -1FR) only in monthly and yearly rules";
    const std::string limit = freq == "MONTHLY" ? "5" : "53";
    if (!wholeNumber(m[2], 1, std::stoi(limit))) {
      return "BYDAY numbers must be from 1 to " + limit + " (or -1 to -" + limit + ")";
    }
  }
  return std::nullopt;
}

}  // namespace

bool isCalendarDate(int year, int month, int day) {
  if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= days[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::optional<std::string> ruleSyntaxProblem(const std::string& rule) {
  if (rule.empty()) return "must not be empty";
  std::map<std::string, std::string> parts;
  for (const auto& piece : split(rule, ';')) {
    const auto eq = piece.find('=');
    if (piece.empty()) return "has an empty part (two \";\" together, or one at the end)";
    if (eq == std::string::npos || eq == 0 || eq + 1 == piece.size() || piece.find('=', eq + 1) != std::string::npos) {
      return "part \"" + piece.substr(0, 40) + "\" must be KEY=VALUE";
    }
    const auto key = piece.substr(0, eq);
    if (!parts.emplace(key, piece.substr(eq + 1)).second) return key.substr(0, 40) + " is given twice";
  }
  static const std::vector<std::string> known = {"FREQ", "INTERVAL", "BYDAY", "BYMONTHDAY", "BYMONTH",
                                                 "BYSETPOS", "COUNT", "UNTIL", "WKST"};
  for (const auto& [key, value] : parts) {
    if (std::find(known.begin(), known.end(), key) == known.end()) {
      return key.substr(0, 40) + " is not supported (use FREQ, INTERVAL, BYDAY, BYMONTHDAY, BYMONTH, BYSETPOS, COUNT, UNTIL or WKST)";
    }
    if (value.find(",,") != std::string::npos || value.front() == ',' || value.back() == ',') {
      return key + " has an empty list entry";
    }
  }
  const auto has = [&](const char* key) { return parts.count(key) > 0; };
  if (!has("FREQ")) return "needs FREQ";
  const std::string& freq = parts["FREQ"];
  if (freq != "DAILY" && freq != "WEEKLY" && freq != "MONTHLY" && freq != "YEARLY") {
    return "FREQ must be DAILY, WEEKLY, MONTHLY or YEARLY";
  }
  if (has("INTERVAL") && !wholeNumber(parts["INTERVAL"], 1, kMaxInterval)) {
    return "INTERVAL must be a whole number from 1 to " + std::to_string(kMaxInterval);
  }
  if (has("COUNT") && !wholeNumber(parts["COUNT"], 1, kMaxCount)) {
    return "COUNT must be a whole number from 1 to " + std::to_string(kMaxCount);
  }
  if (has("UNTIL") && !parseUntil(parts["UNTIL"])) {
    return "UNTIL must be a calendar date as YYYYMMDD, optionally followed by a time such as T235959Z";
  }
  if (has("UNTIL") && has("COUNT")) return "UNTIL and COUNT cannot be used together: choose one way to end";
  if (has("BYDAY")) {
    if (auto problem = byDayProblem(parts["BYDAY"], freq)) return problem;
  }
  if (has("BYMONTHDAY")) {
    if (freq == "WEEKLY") return "BYMONTHDAY cannot be used in a weekly rule";
    if (!signedNumbers(parts["BYMONTHDAY"], 31)) return "BYMONTHDAY must list days from 1 to 31 (or -1 to -31)";
  }
  if (has("BYMONTH")) {
    for (const auto& month : split(parts["BYMONTH"], ',')) {
      if (!wholeNumber(month, 1, 12)) return "BYMONTH must list months from 1 to 12";
    }
  }
  if (has("BYSETPOS")) {
    if (!has("BYDAY") && !has("BYMONTHDAY") && !has("BYMONTH")) return "BYSETPOS needs BYDAY, BYMONTHDAY or BYMONTH";
    if (!signedNumbers(parts["BYSETPOS"], 366)) return "BYSETPOS must list positions from 1 to 366 (or -1 to -366)";
  }
  if (has("WKST") && !std::regex_match(parts["WKST"], dayCode())) return "WKST must be a day code such as MO";
  return std::nullopt;
}

std::optional<CalendarDate> untilDate(const std::string& rule) {
  for (const auto& piece : split(rule, ';')) {
    if (piece.rfind("UNTIL=", 0) == 0) return parseUntil(piece.substr(6));
  }
  return std::nullopt;
}

}  // namespace vorandell::work
