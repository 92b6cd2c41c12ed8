#pragma once
// The recurrence rules an item may carry: a hand-checked subset of RFC 5545 RRULE, so that every
// rule stored is one the clients can show and libical evaluates the way it reads.
#include <optional>
#include <string>

namespace vorandell::work {

// Why a normalised rule (trimmed, upper-cased, without "RRULE:") is refused, or nullopt.
//   FREQ       DAILY, WEEKLY, MONTHLY or YEARLY (required)
//   INTERVAL   whole number 1–1000              COUNT   whole number 1–100000
//   UNTIL      a calendar date YYYYMMDD, optionally with a time (THHMMSS or THHMMSSZ) that is ignored:
//              the series runs to the end of that day in the item's zone. Not with COUNT.
//   BYDAY      day codes; an ordinal (1MO, -1FR) only in monthly and yearly rules
//   BYMONTHDAY ±1–31 (not weekly)   BYMONTH 1–12   BYSETPOS ±1–366 (with another BY… part)
//   WKST       a day code (accepted; occurrences do not depend on it in this subset)
// Pieces are KEY=VALUE joined by ";", each key at most once; no empty piece or list entry.
std::optional<std::string> ruleSyntaxProblem(const std::string& rule);

// Whether year-month-day is a real date (years 1900–9999).
bool isCalendarDate(int year, int month, int day);

// The calendar date of a rule's UNTIL (which the syntax check has accepted), if it has one.
struct CalendarDate {
  int year = 0, month = 0, day = 0;
};
std::optional<CalendarDate> untilDate(const std::string& rule);

}  // namespace vorandell::work
