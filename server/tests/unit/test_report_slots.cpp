// The slots of report schedules: local hours in their zone across both clock changes, for each
// frequency, including the hour the clocks skip (sent right after the gap) and the hour they repeat
// (one slot, the first of the two).
#include <gtest/gtest.h>

#include "reports/slots.h"
#include "util/clock.h"
#include "work/schedule.h"

using namespace vorandell;
using reports::Cadence;
using reports::Frequency;

namespace {

// The optional is dereferenced without a check, so iso must be text that parseInstant accepts,
// with a Z or an offset.
std::int64_t at(const char* iso) { return *work::parseInstant(iso); }

// One search and both halves of its answer. Key and instant are checked separately because they
// part at a gap: key 2027-03-28T02 names an hour Madrid skips, while its slot, 01:00Z, is 03:00 on
// the local clock.
struct Case {
  const char* what;
  Cadence cadence;
  const char* after;
  const char* key;   // the slot's local date and hour
  const char* slot;  // its instant in UTC
};

}  // namespace

TEST(ReportSlots, NextSlotTable) {
  // The helpers set the day fields a frequency does not use to 1. Weekdays run from 1 for Monday
  // to 7 for Sunday: weekly(7, ...) lands on Sunday 28 March 2027.
  const auto daily = [](int hour, const char* zone) { return Cadence{Frequency::Daily, hour, 1, 1, zone}; };
  // Day comes before hour here, but Cadence takes the hour first, so weekly(1, 8, zone) is Monday
  // at 08:00.
  const auto weekly = [](int day, int hour, const char* zone) { return Cadence{Frequency::Weekly, hour, day, 1, zone}; };
  const auto monthly = [](int day, int hour, const char* zone) { return Cadence{Frequency::Monthly, hour, 1, day, zone}; };
  const std::vector<Case> cases{
      // Europe/Madrid, 2027: forward on 28 March (02:00 → 03:00), back on 31 October (03:00 → 02:00).
      {"spring gap", daily(2, "Europe/Madrid"), "2027-03-27T12:00:00Z", "2027-03-28T02", "2027-03-28T01:00:00Z"},
      {"day after spring", daily(2, "Europe/Madrid"), "2027-03-28T01:00:00Z", "2027-03-29T02", "2027-03-29T00:00:00Z"},
      {"before the gap", daily(1, "Europe/Madrid"), "2027-03-27T12:00:00Z", "2027-03-28T01", "2027-03-28T00:00:00Z"},
      {"after the gap", daily(3, "Europe/Madrid"), "2027-03-27T12:00:00Z", "2027-03-28T03", "2027-03-28T01:00:00Z"},
      {"autumn: first 02:00", daily(2, "Europe/Madrid"), "2027-10-30T12:00:00Z", "2027-10-31T02", "2027-10-31T00:00:00Z"},
      {"autumn: not the second", daily(2, "Europe/Madrid"), "2027-10-31T00:00:00Z", "2027-11-01T02", "2027-11-01T01:00:00Z"},
      {"autumn: between the two", daily(2, "Europe/Madrid"), "2027-10-31T00:30:00Z", "2027-11-01T02", "2027-11-01T01:00:00Z"},
      {"weekly across spring", weekly(1, 8, "Europe/Madrid"), "2027-03-22T07:00:00Z", "2027-03-29T08", "2027-03-29T06:00:00Z"},
      {"weekly across autumn", weekly(1, 8, "Europe/Madrid"), "2027-10-25T06:00:00Z", "2027-11-01T08", "2027-11-01T07:00:00Z"},
      {"weekly on the gap day", weekly(7, 2, "Europe/Madrid"), "2027-03-22T00:00:00Z", "2027-03-28T02", "2027-03-28T01:00:00Z"},
      {"weekly later the same day", weekly(1, 8, "Europe/Madrid"), "2027-03-22T06:59:59Z", "2027-03-22T08", "2027-03-22T07:00:00Z"},
      {"monthly across spring", monthly(28, 2, "Europe/Madrid"), "2027-03-01T00:00:00Z", "2027-03-28T02", "2027-03-28T01:00:00Z"},
      {"monthly next month", monthly(28, 2, "Europe/Madrid"), "2027-03-28T01:00:00Z", "2027-04-28T02", "2027-04-28T00:00:00Z"},
      {"monthly in February", monthly(28, 23, "Europe/Madrid"), "2027-02-01T00:00:00Z", "2027-02-28T23", "2027-02-28T22:00:00Z"},
      // America/New_York, 2027: forward on 14 March, back on 7 November, both at 02:00.
      {"New York spring gap", daily(2, "America/New_York"), "2027-03-13T12:00:00Z", "2027-03-14T02", "2027-03-14T07:00:00Z"},
      {"New York autumn first", daily(1, "America/New_York"), "2027-11-06T12:00:00Z", "2027-11-07T01", "2027-11-07T05:00:00Z"},
      {"New York autumn once", daily(1, "America/New_York"), "2027-11-07T05:00:00Z", "2027-11-08T01", "2027-11-08T06:00:00Z"},
      {"New York weekly", weekly(5, 17, "America/New_York"), "2027-11-01T00:00:00Z", "2027-11-05T17", "2027-11-05T21:00:00Z"},
      // Southern hemisphere: Santiago goes back in April and forward in September (at midnight).
      {"Santiago midnight gap", daily(0, "America/Santiago"), "2027-09-04T12:00:00Z", "2027-09-05T00", "2027-09-05T04:00:00Z"},
      {"UTC", monthly(1, 0, "UTC"), "2027-12-15T00:00:00Z", "2028-01-01T00", "2028-01-01T00:00:00Z"},
  };
  for (const auto& c : cases) {
    // The search is strict. From 06:59:59Z on 22 March the Monday slot at 07:00:00Z is still
    // ahead; from 07:00:00Z exactly, the answer is a week later.
    const auto slot = reports::slotAfter(c.cadence, at(c.after));
    EXPECT_EQ(slot.key, c.key) << c.what;
    EXPECT_EQ(util::isoFromSeconds(slot.at), c.slot) << c.what;
  }
}

TEST(ReportSlots, TheLatestPassedSlotIsTheOneSlotAfterGivesForTheInstantBefore) {
  const Cadence weekly{Frequency::Weekly, 8, 1, 1, "Europe/Madrid"};
  // The first and last instants are slots themselves, 08:00 in summer and in winter time, so a
  // slot counts as passed at its own instant. 23:00Z on Sunday 4 April is already Monday 01:00 in
  // Madrid, but still before that day's slot.
  for (const char* now : {"2027-03-29T06:00:00Z", "2027-03-29T12:00:00Z", "2027-04-04T23:00:00Z", "2027-11-01T07:00:00Z"}) {
    const auto latest = reports::slotAtOrBefore(weekly, at(now));
    ASSERT_TRUE(latest) << now;
    EXPECT_LE(latest->at, at(now)) << now;
    EXPECT_GT(reports::slotAfter(weekly, latest->at).at, at(now)) << now << ": no slot between";
    // Starting one second before the slot is enough to find it again, as instants are whole
    // seconds and slotAfter excludes its starting point.
    EXPECT_EQ(reports::slotAfter(weekly, latest->at - 1).key, latest->key) << now;
  }
}
