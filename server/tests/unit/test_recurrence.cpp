// Recurrence rules evaluated in the item's own zone, and the instant parsers around them.
#include <gtest/gtest.h>

#include "util/clock.h"
#include "work/schedule.h"

using namespace vorandell::work;
using vorandell::util::isoFromSeconds;

namespace {
std::int64_t at(const char* iso) { return parseInstant(iso).value(); }
std::string next(const Series& s, const char* after) {
  const auto found = occurrenceAfter(s, at(after));
  return found ? isoFromSeconds(*found) : "none";
}
}  // namespace

TEST(Recurrence, NextOccurrenceKeepsTheWallClockOfTheItemsZone) {
  struct Case {
    const char* rule;
    const char* zone;
    const char* start;
    const char* after;
    const char* expected;
  };
  const Case cases[] = {
      // Europe/Madrid moves to summer time on 2030-03-31: 09:00 is 08:00Z before, 07:00Z after.
      {"FREQ=DAILY", "Europe/Madrid", "2030-03-30T08:00:00Z", "2030-03-30T08:00:00Z", "2030-03-31T07:00:00Z"},
      {"FREQ=DAILY", "Europe/Madrid", "2030-03-30T08:00:00Z", "2030-03-31T07:00:00Z", "2030-04-01T07:00:00Z"},
      // and back on 2030-10-27.
      {"FREQ=WEEKLY;BYDAY=SA", "Europe/Madrid", "2030-10-26T07:00:00Z", "2030-10-26T07:00:00Z", "2030-11-02T08:00:00Z"},
      // America/Mexico_City last left summer time on 2022-10-30 (and has kept standard time since).
      {"FREQ=WEEKLY;BYDAY=SA", "America/Mexico_City", "2022-10-29T14:00:00Z", "2022-10-29T14:00:00Z",
       "2022-11-05T15:00:00Z"},
      {"FREQ=DAILY", "America/Mexico_City", "2022-04-02T15:00:00Z", "2022-04-02T15:00:00Z", "2022-04-03T14:00:00Z"},
      {"FREQ=DAILY", "America/Mexico_City", "2030-03-30T15:00:00Z", "2030-03-30T15:00:00Z", "2030-03-31T15:00:00Z"},
      // In UTC nothing moves.
      {"FREQ=DAILY;INTERVAL=2", "UTC", "2030-03-30T08:00:00Z", "2030-03-30T08:00:00Z", "2030-04-01T08:00:00Z"},
      // Several days a week, searched from a point between occurrences.
      {"FREQ=WEEKLY;BYDAY=MO,WE", "Europe/Madrid", "2030-01-07T08:00:00Z", "2030-01-07T12:00:00Z", "2030-01-09T08:00:00Z"},
      // Monthly on the 31st skips the short months.
      {"FREQ=MONTHLY", "Europe/Madrid", "2030-01-31T08:00:00Z", "2030-01-31T08:00:00Z", "2030-03-31T07:00:00Z"},
      {"FREQ=YEARLY", "Europe/Madrid", "2030-02-15T08:00:00Z", "2030-02-15T08:00:00Z", "2031-02-15T08:00:00Z"},
      // A search far from the start jumps ahead instead of walking every day.
      {"FREQ=DAILY", "Europe/Madrid", "2000-01-01T08:00:00Z", "2030-06-01T12:00:00Z", "2030-06-02T07:00:00Z"},
      {"FREQ=WEEKLY;BYDAY=MO,WE", "Europe/Madrid", "2000-01-03T08:00:00Z", "2030-01-07T12:00:00Z", "2030-01-09T08:00:00Z"},
      {"FREQ=MONTHLY;BYDAY=-1FR", "Europe/Madrid", "2000-01-28T08:00:00Z", "2030-01-01T00:00:00Z", "2030-01-25T08:00:00Z"},
      // COUNT counts from the series' start: the third occurrence is the last.
      {"FREQ=DAILY;COUNT=3", "Europe/Madrid", "2030-03-30T08:00:00Z", "2030-03-31T07:00:00Z", "2030-04-01T07:00:00Z"},
      {"FREQ=DAILY;COUNT=3", "Europe/Madrid", "2030-03-30T08:00:00Z", "2030-04-01T07:00:00Z", "none"},
      // UNTIL includes its own instant and nothing after it.
      {"FREQ=DAILY;UNTIL=20300401T235959Z", "Europe/Madrid", "2030-03-30T08:00:00Z", "2030-03-31T07:00:00Z",
       "2030-04-01T07:00:00Z"},
      {"FREQ=DAILY;UNTIL=20300401T235959Z", "Europe/Madrid", "2030-03-30T08:00:00Z", "2030-04-01T07:00:00Z", "none"},
      // A date-only UNTIL includes that whole day in the item's zone.
      {"FREQ=DAILY;UNTIL=20300401", "Europe/Madrid", "2030-03-30T08:00:00Z", "2030-03-31T07:00:00Z", "2030-04-01T07:00:00Z"},
      // A rule that matches no day yields nothing after its start (which is the first occurrence).
      {"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30", "UTC", "2030-02-28T08:00:00Z", "2030-02-28T08:00:00Z", "none"},
      // The last weekday of the month.
      {"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", "Europe/Madrid", "2030-01-31T08:00:00Z",
       "2030-01-31T08:00:00Z", "2030-02-28T08:00:00Z"},
      {"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", "Europe/Madrid", "2030-02-28T08:00:00Z",
       "2030-02-28T08:00:00Z", "2030-03-29T08:00:00Z"},
      // UNTIL (as the clients write it, with a fixed UTC time) is the end of that day in the item's
      // zone. West of UTC: 20:00 on 3 March in Mexico City is 02:00Z on the 4th, and still in.
      {"FREQ=DAILY;UNTIL=20300303T235959Z", "America/Mexico_City", "2030-03-02T02:00:00Z", "2030-03-03T02:00:00Z",
       "2030-03-04T02:00:00Z"},
      {"FREQ=DAILY;UNTIL=20300303T235959Z", "America/Mexico_City", "2030-03-02T02:00:00Z", "2030-03-04T02:00:00Z",
       "none"},
      // East of UTC: 00:30 on 4 March in Madrid is 23:30Z on the 3rd, and already out.
      {"FREQ=DAILY;UNTIL=20300303T235959Z", "Europe/Madrid", "2030-02-28T23:30:00Z", "2030-03-01T23:30:00Z",
       "2030-03-02T23:30:00Z"},
      {"FREQ=DAILY;UNTIL=20300303T235959Z", "Europe/Madrid", "2030-02-28T23:30:00Z", "2030-03-02T23:30:00Z", "none"},
      // On the day the clocks go forward in New York, the day ends at 23:59:59 summer time.
      {"FREQ=DAILY;UNTIL=20300310T120000Z", "America/New_York", "2030-03-09T04:00:00Z", "2030-03-10T04:00:00Z",
       "2030-03-11T03:00:00Z"},
      {"FREQ=DAILY;UNTIL=20300310T120000Z", "America/New_York", "2030-03-09T04:00:00Z", "2030-03-11T03:00:00Z", "none"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(next({c.rule, c.zone, at(c.start)}, c.after), c.expected) << c.rule << " in " << c.zone << " after " << c.after;
  }
}

TEST(Recurrence, RulesOutsideWhatAnItemCanRepeatByAreRefused) {
  struct Case {
    const char* rule;
    bool ok;
  };
  const Case cases[] = {
      {"FREQ=DAILY", true},
      {"FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;COUNT=10", true},
      {"FREQ=DAILY;UNTIL=20250131T235959Z", true},
      {"FREQ=WEEKLY;BYDAY=MO,WE;WKST=SU", true},
      {"FREQ=MONTHLY;BYDAY=-1FR", true},
      {"FREQ=HOURLY", false},
      {"FREQ=MINUTELY", false},
      {"FREQ=DAILY;INTERVAL=0", false},
      {"FREQ=SOMETIMES", false},
      {"BYDAY=MO", false},
      {"FREQ=DAILY;COUNT=1000000", false},
      {"FREQ=DAILY;NOPE=1", false},
      {"FREQ=DAILY; DROP TABLE", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(!ruleProblem(c.rule).has_value(), c.ok) << c.rule;
}

TEST(Recurrence, RulesAreStoredTrimmedUpperCasedAndWithoutThePropertyName) {
  EXPECT_EQ(normaliseRule("  rrule:freq=weekly;byday=mo,we;wkst=su "), "FREQ=WEEKLY;BYDAY=MO,WE;WKST=SU");
  EXPECT_EQ(normaliseRule("FREQ=DAILY"), "FREQ=DAILY");
  EXPECT_EQ(normaliseRule("   "), "");
}

TEST(Instants, IsoTextWithZoneOrOffsetIsReadAndEverythingElseRefused) {
  EXPECT_EQ(isoFromSeconds(*parseInstant("2026-03-28T08:00:00.000Z")), "2026-03-28T08:00:00Z");
  EXPECT_EQ(isoFromSeconds(*parseInstant("2026-03-28T08:00:00Z")), "2026-03-28T08:00:00Z");
  EXPECT_EQ(isoFromSeconds(*parseInstant("2026-03-28T09:30:00+01:30")), "2026-03-28T08:00:00Z");
  EXPECT_EQ(isoFromSeconds(*parseInstant("2026-03-28T02:00-06:00")), "2026-03-28T08:00:00Z");
  EXPECT_EQ(isoFromSeconds(*parseInstant("2028-02-29T00:00:00Z")), "2028-02-29T00:00:00Z");
  for (const char* bad : {"2026-03-28", "2026-03-28T08:00:00", "2026-02-30T08:00:00Z", "2027-02-29T08:00:00Z",
                          "2026-13-01T00:00:00Z", "2026-03-28T24:00:00Z", "tomorrow", "", "2026-03-28T08:00:00+15:00"}) {
    EXPECT_FALSE(parseInstant(bad).has_value()) << bad;
  }
}

TEST(Instants, WallClockTextIsReadInTheGivenZone) {
  EXPECT_EQ(isoFromSeconds(*localToUtc("2030-03-30T09:00:00", "Europe/Madrid")), "2030-03-30T08:00:00Z");
  EXPECT_EQ(isoFromSeconds(*localToUtc("2030-03-31T09:00:00", "Europe/Madrid")), "2030-03-31T07:00:00Z");
  EXPECT_EQ(isoFromSeconds(*localToUtc("2030-03-31T09:00", "America/Mexico_City")), "2030-03-31T15:00:00Z");
  // A time the clocks skip reads as where an unmoved clock would be (02:30 → 03:30 summer time);
  // a time that happens twice is the first of the two.
  EXPECT_EQ(isoFromSeconds(*localToUtc("2030-03-31T02:30:00", "Europe/Madrid")), "2030-03-31T01:30:00Z");
  EXPECT_EQ(isoFromSeconds(*localToUtc("2030-03-10T02:30:00", "America/New_York")), "2030-03-10T07:30:00Z");
  EXPECT_EQ(isoFromSeconds(*localToUtc("2030-10-27T02:30:00", "Europe/Madrid")), "2030-10-27T00:30:00Z");
  EXPECT_EQ(isoFromSeconds(*localToUtc("2030-11-03T01:30:00", "America/New_York")), "2030-11-03T05:30:00Z");
  EXPECT_FALSE(localToUtc("2030-03-31 09:00:00", "Europe/Madrid"));
  EXPECT_FALSE(localToUtc("2030-03-31T09:00:00Z", "Europe/Madrid"));
  EXPECT_FALSE(localToUtc("2030-03-31T09:00:00", "Nowhere/Special"));
  EXPECT_TRUE(knownZone("America/Mexico_City"));
  EXPECT_TRUE(knownZone("UTC"));
  EXPECT_FALSE(knownZone("Nowhere/Special"));
}

TEST(Recurrence, TheLastOccurrencesOfTheLongestSeriesAreFound) {
  const Series series{"FREQ=DAILY;COUNT=100000", "Europe/Madrid", at("2030-01-01T08:00:00Z")};
  // The 100000th day counted from 1 January 2030 is 17 October 2303, at 09:00 summer time.
  EXPECT_EQ(next(series, "2303-10-16T12:00:00Z"), "2303-10-17T07:00:00Z");
  EXPECT_EQ(next(series, "2303-10-17T07:00:00Z"), "none");
}
