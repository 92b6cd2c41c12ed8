#include <gtest/gtest.h>

#include "notify/silencing.h"
#include "notify/texts.h"
#include "work/schedule.h"

using namespace vorandell::notify;
using nlohmann::json;

TEST(QuietHours, WindowsIncludingThoseThatWrapPastMidnight) {
  const json nights = {{"enabled", true}, {"allowCritical", true}, {"windows", {{{"start", "22:00"}, {"end", "07:00"}}}}};
  const json lunch = {{"enabled", true}, {"windows", {{{"start", "13:00"}, {"end", "14:30"}}}}};
  const struct {
    json dnd;
    int minute;
    const char* type;
    bool quiet;
  } cases[] = {
      {nights, 23 * 60, "reminder_due", true},
      {nights, 3 * 60, "reminder_due", true},
      {nights, 7 * 60, "reminder_due", false},   // the end is not inside
      {nights, 22 * 60, "task_due", true},       // the start is
      {nights, 12 * 60, "task_due", false},
      {nights, 23 * 60, "reminder_overdue", false},  // critical passes when allowed
      {json{{"enabled", true}, {"allowCritical", false}, {"windows", nights["windows"]}}, 23 * 60, "task_overdue", true},
      {json{{"enabled", false}, {"windows", nights["windows"]}}, 23 * 60, "task_due", false},
      {lunch, 13 * 60 + 59, "comment_added", true},
      {lunch, 14 * 60 + 30, "comment_added", false},
      // On without windows, or a window whose end is its start: the whole day.
      {json{{"enabled", true}, {"windows", json::array()}}, 0, "task_due", true},
      {json{{"enabled", true}}, 17 * 60, "task_due", true},
      {json{{"enabled", true}, {"windows", {{{"start", "09:15"}, {"end", "09:15"}}}}}, 3 * 60, "task_due", true},
      {json{{"enabled", true}, {"windows", {{{"start", "09:15"}, {"end", "09:15"}}}}}, 9 * 60 + 15, "task_due", true},
      {json{{"enabled", true}, {"allowCritical", true}, {"windows", json::array()}}, 0, "task_overdue", false},
      {json{{"enabled", false}, {"windows", json::array()}}, 0, "task_due", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(inQuietHours(c.dnd, c.minute, c.type), c.quiet) << c.dnd.dump() << " at minute " << c.minute << " " << c.type;
  }
}

// The window is read on the user's wall clock, so the clock changes move it with the user. In
// Madrid the clocks go from 02:00 to 03:00 at 01:00 UTC on 2026-03-29 and from 03:00 back to 02:00
// at 01:00 UTC on 2026-10-25.
TEST(QuietHours, FollowTheUsersZoneThroughClockChanges) {
  const auto window = [](const char* start, const char* end) {
    return json{{"enabled", true}, {"allowCritical", true}, {"windows", {{{"start", start}, {"end", end}}}}};
  };
  const struct {
    json dnd;
    const char* zone;
    const char* instant;
    bool quiet;
  } cases[] = {
      // A window over the hour that is skipped: no instant falls in it.
      {window("02:00", "03:00"), "Europe/Madrid", "2026-03-29T00:59:00Z", false},  // 01:59 winter time
      {window("02:00", "03:00"), "Europe/Madrid", "2026-03-29T01:00:00Z", false},  // 03:00 summer time
      // A window across the gap is an hour shorter in real time.
      {window("01:30", "03:30"), "Europe/Madrid", "2026-03-29T00:30:00Z", true},   // 01:30
      {window("01:30", "03:30"), "Europe/Madrid", "2026-03-29T01:20:00Z", true},   // 03:20
      {window("01:30", "03:30"), "Europe/Madrid", "2026-03-29T01:30:00Z", false},  // 03:30
      // A window in the repeated hour holds both times round.
      {window("02:00", "02:30"), "Europe/Madrid", "2026-10-25T00:15:00Z", true},   // 02:15 summer time
      {window("02:00", "02:30"), "Europe/Madrid", "2026-10-25T00:45:00Z", false},  // 02:45 summer time
      {window("02:00", "02:30"), "Europe/Madrid", "2026-10-25T01:15:00Z", true},   // 02:15 winter time
      {window("02:00", "02:30"), "Europe/Madrid", "2026-10-25T01:45:00Z", false},  // 02:45 winter time
      // Local, not UTC: 21:59 UTC is 23:59 in Madrid in June.
      {window("22:00", "07:00"), "Europe/Madrid", "2026-06-01T21:59:00Z", true},
      {window("22:00", "07:00"), "UTC", "2026-06-01T21:59:00Z", false},
      {window("22:00", "07:00"), "America/New_York", "2026-06-01T10:59:00Z", true},  // 06:59
      {window("22:00", "07:00"), "America/New_York", "2026-06-01T11:00:00Z", false},  // 07:00
  };
  for (const auto& c : cases) {
    const auto instant = vorandell::work::parseInstant(c.instant);
    ASSERT_TRUE(instant) << c.instant;
    EXPECT_EQ(quietAt(c.dnd, c.zone, *instant, "task_due"), c.quiet) << c.dnd.dump() << " " << c.zone << " " << c.instant;
  }
}

TEST(NoticeTexts, SayHowFarTheDueInstantIsInTheRecipientsLanguage) {
  const struct {
    const char* language;
    long long secondsToDue;
    const char* text;
  } cases[] = {
      {"es", 15 * 60, "Vence en 15 min"}, {"en", 15 * 60, "Due in 15 min"},   {"es", 0, "Vence ahora"},
      {"en", 30, "Due now"},              {"es", -10 * 60, "Venció hace 10 min"}, {"en", -3 * 3600, "Overdue by 3 h"},
      {"en", 3 * 86400, "Due in 3 d"},
  };
  for (const auto& c : cases) EXPECT_EQ(dueBody(c.language, c.secondsToDue), c.text) << c.secondsToDue;
}
