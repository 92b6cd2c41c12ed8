// The dashboard's local days on the nights clocks change, and its rounding of rates.
#include <gtest/gtest.h>

#include "dashboard/days.h"
#include "dashboard/stats.h"
#include "util/clock.h"
#include "work/schedule.h"

using namespace vorandell::dashboard;
using vorandell::util::isoFromSeconds;

namespace {
std::int64_t at(const char* iso) { return vorandell::work::parseInstant(iso).value(); }
}  // namespace

TEST(DashboardDays, DaysRunFromLocalMidnightToLocalMidnightAcrossAClockChange) {
  // Madrid moves to summer time on 2030-03-31: that day lasts 23 hours.
  const Days madrid(at("2030-03-31T12:00:00Z"), "Europe/Madrid", 3);
  ASSERT_EQ(madrid.count(), 3);
  EXPECT_EQ(madrid.date(0), "2030-03-29");
  EXPECT_EQ(madrid.date(2), "2030-03-31");
  EXPECT_EQ(isoFromSeconds(madrid.start(0)), "2030-03-28T23:00:00Z");
  EXPECT_EQ(isoFromSeconds(madrid.startOfToday()), "2030-03-30T23:00:00Z");
  EXPECT_EQ(isoFromSeconds(madrid.endOfToday()), "2030-03-31T22:00:00Z");
  EXPECT_EQ(madrid.dayOf(at("2030-03-31T21:59:59Z")), 2);
  EXPECT_EQ(madrid.dayOf(at("2030-03-31T22:00:00Z")), std::nullopt);
  EXPECT_EQ(madrid.dayOf(at("2030-03-29T22:59:59Z")), 0);
  EXPECT_EQ(madrid.dayOf(at("2030-03-28T22:59:59Z")), std::nullopt);

  // New York falls back on 2030-11-03: that day lasts 25 hours, and the day before starts at 04:00 UTC.
  const Days newYork(at("2030-11-04T03:00:00Z"), "America/New_York", 2);
  EXPECT_EQ(newYork.date(1), "2030-11-03");
  EXPECT_EQ(isoFromSeconds(newYork.start(0)), "2030-11-02T04:00:00Z");
  EXPECT_EQ(isoFromSeconds(newYork.startOfToday()), "2030-11-03T04:00:00Z");
  EXPECT_EQ(isoFromSeconds(newYork.endOfToday()), "2030-11-04T05:00:00Z");
}

TEST(DashboardDays, RatesRoundHalfUpAndAreZeroWithoutASample) {
  EXPECT_EQ(percent(1, 3), 33);
  EXPECT_EQ(percent(2, 3), 67);
  EXPECT_EQ(percent(1, 8), 13);
  EXPECT_EQ(percent(3, 3), 100);
  EXPECT_EQ(percent(0, 0), 0);
}
