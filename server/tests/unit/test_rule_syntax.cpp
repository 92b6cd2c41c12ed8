// The recurrence rules an item may carry: what is accepted, and the message for what is not.
#include <gtest/gtest.h>

#include "work/rule_syntax.h"
#include "work/schedule.h"

using namespace vorandell::work;

// Holds two functions together: ruleSyntaxProblem and ruleProblem must both accept a rule, or both
// refuse it with the same message.
TEST(RuleSyntax, AcceptsTheSubsetAndNamesWhatIsWrongOtherwise) {
  struct Case {
    const char* rule;
    // An empty string could not mark acceptance or check a refusal, because find("") succeeds in
    // any message.
    const char* problem;  // a part of the message; nullptr = accepted
  };
  // Several limits are tried from both sides: INTERVAL=1000 passes and 1001 does not, 29 February
  // is a date in 2024 but not in 2025. The bound on BYDAY numbers depends on FREQ: 20MO is fine in
  // a yearly rule, while 6MO fails in a monthly one, since no month has six Mondays.
  const Case cases[] = {
      {"FREQ=DAILY", nullptr},
      {"FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;COUNT=10", nullptr},
      {"FREQ=WEEKLY;BYDAY=MO,WE;WKST=SU", nullptr},
      {"FREQ=DAILY;UNTIL=20250131T235959Z", nullptr},
      {"FREQ=DAILY;UNTIL=20250131", nullptr},
      {"FREQ=DAILY;UNTIL=20240229T120000", nullptr},
      {"FREQ=MONTHLY;BYDAY=-1FR", nullptr},
      {"FREQ=MONTHLY;BYDAY=2TU", nullptr},
      {"FREQ=MONTHLY;BYDAY=+1MO", nullptr},
      {"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", nullptr},
      {"FREQ=MONTHLY;BYMONTHDAY=15,-1", nullptr},
      {"FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU", nullptr},
      {"FREQ=YEARLY;BYDAY=20MO", nullptr},
      {"FREQ=DAILY;BYMONTH=1,12", nullptr},
      {"FREQ=DAILY;INTERVAL=1000", nullptr},
      {"FREQ=DAILY;COUNT=100000", nullptr},
      // Frequencies and keys outside the subset.
      {"FREQ=HOURLY", "FREQ must be DAILY, WEEKLY, MONTHLY or YEARLY"},
      {"FREQ=MINUTELY", "FREQ must be"},
      {"FREQ=SOMETIMES", "FREQ must be"},
      {"BYDAY=MO", "needs FREQ"},
      {"FREQ=DAILY;BYHOUR=9", "BYHOUR is not supported"},
      {"FREQ=DAILY;NOPE=1", "NOPE is not supported"},
      // Shape of the text.
      {"FREQ=DAILY;", "empty part"},
      {"FREQ=DAILY;;COUNT=2", "empty part"},
      {"FREQ", "must be KEY=VALUE"},
      {"FREQ=", "must be KEY=VALUE"},
      {"=DAILY", "must be KEY=VALUE"},
      {"FREQ=DAILY=WEEKLY", "must be KEY=VALUE"},
      {"FREQ=DAILY;FREQ=WEEKLY", "FREQ is given twice"},
      {"FREQ=WEEKLY;BYDAY=MO,,WE", "BYDAY has an empty list entry"},
      {"FREQ=WEEKLY;BYDAY=MO,", "BYDAY has an empty list entry"},
      {"", "must not be empty"},
      // Integers only: no fraction, exponent, hex or sign.
      {"FREQ=DAILY;INTERVAL=0", "INTERVAL must be a whole number from 1 to 1000"},
      {"FREQ=DAILY;INTERVAL=2.5", "INTERVAL must be a whole number"},
      {"FREQ=DAILY;INTERVAL=1E2", "INTERVAL must be a whole number"},
      {"FREQ=DAILY;INTERVAL=0X10", "INTERVAL must be a whole number"},
      {"FREQ=DAILY;INTERVAL=+2", "INTERVAL must be a whole number"},
      {"FREQ=DAILY;INTERVAL=1001", "INTERVAL must be a whole number"},
      {"FREQ=DAILY;COUNT=0", "COUNT must be a whole number from 1 to 100000"},
      {"FREQ=DAILY;COUNT=2.5", "COUNT must be a whole number"},
      {"FREQ=DAILY;COUNT=-3", "COUNT must be a whole number"},
      {"FREQ=DAILY;COUNT=1000000", "COUNT must be a whole number"},
      // Calendar dates only.
      {"FREQ=DAILY;UNTIL=20251399", "UNTIL must be a calendar date"},
      {"FREQ=DAILY;UNTIL=20250229", "UNTIL must be a calendar date"},
      {"FREQ=DAILY;UNTIL=20250431T235959Z", "UNTIL must be a calendar date"},
      {"FREQ=DAILY;UNTIL=20250131T246000Z", "UNTIL must be a calendar date"},
      {"FREQ=DAILY;UNTIL=2025013", "UNTIL must be a calendar date"},
      {"FREQ=DAILY;UNTIL=20250131X", "UNTIL must be a calendar date"},
      {"FREQ=DAILY;UNTIL=2025-01-31", "UNTIL must be a calendar date"},
      {"FREQ=DAILY;UNTIL=20250131T120000Z;COUNT=3", "UNTIL and COUNT cannot be used together"},
      // Day, month and position lists.
      {"FREQ=WEEKLY;BYDAY=XX", "BYDAY must list day codes"},
      {"FREQ=WEEKLY;BYDAY=-MO", "BYDAY must list day codes"},
      {"FREQ=WEEKLY;BYDAY=1MO", "only in monthly and yearly rules"},
      {"FREQ=DAILY;BYDAY=-1FR", "only in monthly and yearly rules"},
      {"FREQ=MONTHLY;BYDAY=6MO", "BYDAY numbers must be from 1 to 5"},
      {"FREQ=MONTHLY;BYDAY=0MO", "BYDAY numbers must be from 1 to 5"},
      {"FREQ=YEARLY;BYDAY=54MO", "BYDAY numbers must be from 1 to 53"},
      {"FREQ=MONTHLY;BYMONTHDAY=32", "BYMONTHDAY must list days from 1 to 31"},
      {"FREQ=MONTHLY;BYMONTHDAY=0", "BYMONTHDAY must list days"},
      {"FREQ=WEEKLY;BYMONTHDAY=1", "BYMONTHDAY cannot be used in a weekly rule"},
      {"FREQ=YEARLY;BYMONTH=13", "BYMONTH must list months from 1 to 12"},
      {"FREQ=YEARLY;BYMONTH=-1", "BYMONTH must list months"},
      {"FREQ=MONTHLY;BYSETPOS=1", "BYSETPOS needs BYDAY, BYMONTHDAY or BYMONTH"},
      {"FREQ=MONTHLY;BYDAY=MO;BYSETPOS=367", "BYSETPOS must list positions"},
      {"FREQ=MONTHLY;BYDAY=MO;BYSETPOS=0", "BYSETPOS must list positions"},
      {"FREQ=WEEKLY;WKST=XX", "WKST must be a day code"},
  };
  for (const auto& c : cases) {
    const auto problem = ruleSyntaxProblem(c.rule);
    if (!c.problem) {
      EXPECT_FALSE(problem) << c.rule << ": " << problem.value_or("");
      // Passing the syntax check is not enough: a rule accepted there but refused by ruleProblem
      // would fail here.
      EXPECT_FALSE(ruleProblem(c.rule)) << c.rule << " is refused by the engine";
    } else {
      // ASSERT rather than EXPECT, because the next check dereferences problem. It ends the whole
      // test, so the rows after a wrongly accepted rule are not tried.
      ASSERT_TRUE(problem) << c.rule << " was accepted";
      EXPECT_NE(problem->find(c.problem), std::string::npos) << c.rule << ": " << *problem;
      // Compares the whole optional, so ruleProblem must refuse the rule too and return the full
      // text unchanged, not just the fragment named in the row.
      EXPECT_EQ(ruleProblem(c.rule), problem) << c.rule;
    }
  }
}

// The date is taken as written, with no zone applied: 20300401T235959Z stays 1 April, although
// that instant is already 01:59:59 on 2 April in Madrid. Converting it first would move the last
// day of a series for zones away from UTC.
TEST(RuleSyntax, UntilIsReadAsItsCalendarDateWhateverTimeFollows) {
  struct Case {
    const char* rule;
    int year, month, day;
  };
  // The last row puts UNTIL before FREQ, so the part has to be found by its key and not by its
  // position. Its time is midnight, which must not push the date back to 28 February.
  const Case cases[] = {
      {"FREQ=DAILY;UNTIL=20300401T235959Z", 2030, 4, 1},
      {"FREQ=DAILY;UNTIL=20300401", 2030, 4, 1},
      {"UNTIL=20240229T000000;FREQ=DAILY", 2024, 2, 29},
  };
  for (const auto& c : cases) {
    const auto date = untilDate(c.rule);
    // The fields are read through the optional below, so an empty result has to stop the test
    // here.
    ASSERT_TRUE(date) << c.rule;
    EXPECT_EQ(date->year, c.year) << c.rule;
    EXPECT_EQ(date->month, c.month) << c.rule;
    EXPECT_EQ(date->day, c.day) << c.rule;
  }
  // A rule without UNTIL gives an empty optional; COUNT is not turned into an end date.
  EXPECT_FALSE(untilDate("FREQ=DAILY;COUNT=3"));
}
