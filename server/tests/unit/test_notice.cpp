// When an item's notice is next due: the notice of the current occurrence, then re-notices until done.
#include <gtest/gtest.h>

#include "util/clock.h"
#include "work/notice.h"
#include "work/schedule.h"

using namespace vorandell::work;
using vorandell::util::isoFromSeconds;

namespace {
std::int64_t at(const char* iso) { return parseInstant(iso).value(); }
std::optional<std::int64_t> opt(const char* iso) { return iso ? std::optional(at(iso)) : std::nullopt; }
std::string text(const std::optional<std::int64_t>& instant) { return instant ? isoFromSeconds(*instant) : "none"; }
}  // namespace

TEST(Notice, NextNoticeIsTheLeadOrCustomInstantThenEveryRepeatPeriodUntilDone) {
  struct Case {
    const char* what;
    const char* due;
    std::optional<std::int64_t> lead;
    bool override;
    const char* custom;
    std::optional<std::int64_t> repeat;
    bool open;
    const char* now;
    const char* expected;
  };
  const Case cases[] = {
      {"at the due instant without a lead", "2030-05-10T09:00:00Z", {}, false, nullptr, {}, true,
       "2030-05-01T00:00:00Z", "2030-05-10T09:00:00Z"},
      {"lead minutes before the due instant", "2030-05-10T09:00:00Z", 15, false, nullptr, {}, true,
       "2030-05-01T00:00:00Z", "2030-05-10T08:45:00Z"},
      {"one day before", "2030-05-10T09:00:00Z", 1440, false, nullptr, {}, true, "2030-05-01T00:00:00Z",
       "2030-05-09T09:00:00Z"},
      {"a notice due exactly now is still pending", "2030-05-10T09:00:00Z", 0, false, nullptr, {}, true,
       "2030-05-10T09:00:00Z", "2030-05-10T09:00:00Z"},
      {"past notice, nothing repeats", "2030-05-10T09:00:00Z", 15, false, nullptr, {}, true, "2030-05-10T08:46:00Z",
       "none"},
      {"past notice, the next re-notice", "2030-05-10T09:00:00Z", 15, false, nullptr, 10, true,
       "2030-05-10T08:46:00Z", "2030-05-10T08:55:00Z"},
      {"a re-notice due exactly now", "2030-05-10T09:00:00Z", 15, false, nullptr, 10, true, "2030-05-10T09:05:00Z",
       "2030-05-10T09:05:00Z"},
      {"re-notices go on past the due instant", "2030-05-10T09:00:00Z", {}, false, nullptr, 60, true,
       "2030-05-12T10:30:00Z", "2030-05-12T11:00:00Z"},
      {"the custom instant instead of the lead", "2030-05-10T09:00:00Z", 15, true, "2030-05-08T18:00:00Z", {}, true,
       "2030-05-01T00:00:00Z", "2030-05-08T18:00:00Z"},
      {"custom instant, then re-notices", "2030-05-10T09:00:00Z", {}, true, "2030-05-08T18:00:00Z", 30, true,
       "2030-05-08T18:01:00Z", "2030-05-08T18:30:00Z"},
      {"a custom instant needs no due date", nullptr, {}, true, "2030-05-08T18:00:00Z", {}, true,
       "2030-05-01T00:00:00Z", "2030-05-08T18:00:00Z"},
      {"custom on without an instant", "2030-05-10T09:00:00Z", 15, true, nullptr, 5, true, "2030-05-01T00:00:00Z",
       "none"},
      {"no due date, no custom instant", nullptr, 15, false, nullptr, 5, true, "2030-05-01T00:00:00Z", "none"},
      {"done items are not notified", "2030-05-10T09:00:00Z", 15, false, nullptr, 5, false, "2030-05-01T00:00:00Z",
       "none"},
  };
  for (const auto& c : cases) {
    const NoticeSettings settings{.dueAt = opt(c.due),
                                  .leadMinutes = c.lead,
                                  .override = c.override,
                                  .customAt = opt(c.custom),
                                  .repeatMinutes = c.repeat,
                                  .open = c.open};
    EXPECT_EQ(text(nextNoticeAt(settings, at(c.now))), c.expected) << c.what;
  }
}

// Completing a recurring item moves it to its next occurrence (evaluated in the item's zone), and
// the notice follows: lead minutes before each occurrence, in real minutes.
TEST(Notice, EachOccurrenceGetsItsNoticeAcrossDaylightSavingChanges) {
  struct Case {
    const char* what;
    const char* rule;
    const char* zone;
    const char* start;
    std::int64_t lead;
    std::vector<const char*> notices;  // of the first occurrences, in order
  };
  const std::vector<Case> cases = {
      {"Madrid, spring: 09:00 stays 09:00, the notice 08:00", "FREQ=DAILY", "Europe/Madrid", "2030-03-30T08:00:00Z",
       60, {"2030-03-30T07:00:00Z", "2030-03-31T06:00:00Z", "2030-04-01T06:00:00Z"}},
      {"Madrid, spring gap: 02:30 does not exist on the 31st and is read as 03:30", "FREQ=DAILY", "Europe/Madrid",
       "2030-03-30T01:30:00Z", 30, {"2030-03-30T01:00:00Z", "2030-03-31T01:00:00Z", "2030-04-01T00:00:00Z"}},
      {"Madrid, autumn overlap: 02:30 happens twice on the 27th; the first one counts", "FREQ=DAILY", "Europe/Madrid",
       "2030-10-26T00:30:00Z", 30, {"2030-10-26T00:00:00Z", "2030-10-27T00:00:00Z", "2030-10-28T01:00:00Z"}},
      {"Madrid, a day's lead across the spring change is 24 real hours", "FREQ=WEEKLY;BYDAY=SU", "Europe/Madrid",
       "2030-03-24T08:00:00Z", 1440, {"2030-03-23T08:00:00Z", "2030-03-30T07:00:00Z", "2030-04-06T07:00:00Z"}},
      {"New York, spring gap: 02:30 on 10 March is read as 03:30", "FREQ=DAILY", "America/New_York",
       "2030-03-09T07:30:00Z", 30, {"2030-03-09T07:00:00Z", "2030-03-10T07:00:00Z", "2030-03-11T06:00:00Z"}},
      {"New York, autumn overlap: 01:30 on 3 November happens twice; the first one counts", "FREQ=DAILY",
       "America/New_York", "2030-11-02T05:30:00Z", 15,
       {"2030-11-02T05:15:00Z", "2030-11-03T05:15:00Z", "2030-11-04T06:15:00Z"}},
      {"Mexico City, spring gap of 2022: 02:30 on 3 April is read as 03:30", "FREQ=DAILY", "America/Mexico_City",
       "2022-04-02T08:30:00Z", 60, {"2022-04-02T07:30:00Z", "2022-04-03T07:30:00Z", "2022-04-04T06:30:00Z"}},
      {"Mexico City, autumn overlap of 2022: 01:30 on 30 October; the first one counts", "FREQ=DAILY",
       "America/Mexico_City", "2022-10-29T06:30:00Z", 60,
       {"2022-10-29T05:30:00Z", "2022-10-30T05:30:00Z", "2022-10-31T06:30:00Z"}},
  };
  for (const auto& c : cases) {
    const Series series{c.rule, c.zone, at(c.start)};
    std::optional<std::int64_t> due = series.start;
    for (const char* expected : c.notices) {
      ASSERT_TRUE(due) << c.what;
      const NoticeSettings settings{.dueAt = due, .leadMinutes = c.lead};
      EXPECT_EQ(text(nextNoticeAt(settings, at("2020-01-01T00:00:00Z"))), expected) << c.what;
      due = occurrenceAfter(series, *due);
    }
  }
}
