// The notice scheduler on the settable clock: a notice goes out once at due − lead, repeats until
// the item is done, stops when it is completed, a restart between two repeats neither repeats
// nor loses one, and an inbox snooze holds them back until it ends. Each check that nothing more was sent waits for a later "marker" notice first:
// the scheduler sends everything due in one round, so once the marker is there, anything that was
// (wrongly) due earlier would be there too.
#include <gtest/gtest.h>

#include "http/clocked_service.h"
#include "http/notification_support.h"
#include "http/work_support.h"

using namespace vorandell::testing;

namespace {

struct NoticeClock : ClockedService {
  NoticeClock() : ClockedService("vorandell-notices", "ana@example.com", {"--overdue-grace-minutes", "30"}) {}

  // A reminder whose only notice is at `at`, and the wait until it has gone out.
  void passMarker(const std::string& at) {
    const auto marker = create(*owner, "/api/v1/reminders",
                               {{"title", "Marker"},
                                {"timezone", "UTC"},
                                {"dueAtUtc", "2030-06-01T00:00:00Z"},
                                {"notifyOverride", true},
                                {"notifyAtUtc", at}});
    setClock(at);
    ASSERT_TRUE(eventually([&] { return noticesAbout(*owner, marker, "reminder_due").size() == 1; })) << at;
  }
  std::size_t dueNotices(const std::string& id) { return noticesAbout(*owner, id, "reminder_due").size(); }
};

}  // namespace

TEST(Notices, FireOnceAtDueMinusLeadRepeatSurviveARestartAndStopOnCompletion) {
  NoticeClock s;
  s.setClock("2030-05-10T08:00:00Z");
  signUpAndSignIn(*s.service, *s.owner, "ana@example.com", "Acme");
  const auto id = create(*s.owner, "/api/v1/reminders",
                         {{"title", "Pills"},
                          {"timezone", "Europe/Madrid"},
                          {"dueAtUtc", "2030-05-10T09:00:00Z"},
                          {"notifyLeadMinutes", 15},
                          {"notifyRepeatMinutes", 10}});

  s.passMarker("2030-05-10T08:44:00Z");
  EXPECT_EQ(s.dueNotices(id), 0u) << "nothing before due − lead";

  s.setClock("2030-05-10T08:45:00Z");
  ASSERT_TRUE(eventually([&] { return s.dueNotices(id) == 1; }));
  const auto first = noticesAbout(*s.owner, id, "reminder_due")[0];
  EXPECT_EQ(first["title"], "Pills");
  EXPECT_EQ(first["body"], "Vence en 15 min");
  EXPECT_EQ(first["readAt"], nullptr);
  EXPECT_EQ(first["groupKey"], "reminder_due:" + id);
  EXPECT_EQ(first["data"]["silenced"], false);
  s.passMarker("2030-05-10T08:50:00Z");
  EXPECT_EQ(s.dueNotices(id), 1u) << "sent once";

  s.setClock("2030-05-10T08:55:00Z");
  ASSERT_TRUE(eventually([&] { return s.dueNotices(id) == 2; })) << "the first repeat";

  // Stopped between two repeats: the one sent is not sent again, the next one still comes.
  s.restart("2030-05-10T08:58:00Z");
  s.passMarker("2030-05-10T09:00:00Z");
  EXPECT_EQ(s.dueNotices(id), 2u) << "no duplicate after the restart";
  s.setClock("2030-05-10T09:05:00Z");
  ASSERT_TRUE(eventually([&] { return s.dueNotices(id) == 3; })) << "the next repeat after the restart";

  // Completing it dismisses its unread notices and stops the repeats.
  EXPECT_EQ(s.owner->post("/api/v1/reminders/" + id + "/complete").status, 200);
  for (const auto& n : noticesAbout(*s.owner, id, "reminder_due")) EXPECT_NE(n["readAt"], nullptr) << n.dump();
  s.passMarker("2030-05-10T09:20:00Z");
  EXPECT_EQ(s.dueNotices(id), 3u) << "no repeat once completed";
}

TEST(Notices, ANoticeMissedWhileStoppedGoesOutOnceAtStartAndOverdueOnceAfterTheGrace) {
  NoticeClock s;
  s.setClock("2030-05-10T08:00:00Z");
  signUpAndSignIn(*s.service, *s.owner, "ana@example.com", "Acme");
  const auto id = create(*s.owner, "/api/v1/reminders",
                         {{"title", "Call"}, {"timezone", "UTC"}, {"dueAtUtc", "2030-05-10T09:00:00Z"}, {"notifyRepeatMinutes", 5}});
  // Three repeats (09:00, 09:05, 09:10) pass while it is stopped: one notice for them.
  s.restart("2030-05-10T09:12:00Z");
  ASSERT_TRUE(eventually([&] { return s.dueNotices(id) == 1; }));
  s.passMarker("2030-05-10T09:13:00Z");
  EXPECT_EQ(s.dueNotices(id), 1u);
  EXPECT_EQ(noticesAbout(*s.owner, id, "reminder_overdue").size(), 0u) << "not before the grace period";

  s.setClock("2030-05-10T09:30:00Z");
  ASSERT_TRUE(eventually([&] { return noticesAbout(*s.owner, id, "reminder_overdue").size() == 1; }));
  s.passMarker("2030-05-10T09:36:00Z");
  EXPECT_EQ(noticesAbout(*s.owner, id, "reminder_overdue").size(), 1u) << "overdue once per due instant";

  // Deleting the item dismisses what is still unread about it.
  EXPECT_EQ(s.owner->del("/api/v1/reminders/" + id).status, 200);
  for (const auto& n : notificationsOf(*s.owner)) {
    if (n["title"] == "Call") {
      EXPECT_NE(n["readAt"], nullptr) << n.dump();
    }
  }
}

TEST(Notices, AnInboxSnoozeHoldsTheRecipientsNoticesBackUntilItEndsThenOneGoesOut) {
  NoticeClock s;
  s.setClock("2030-05-10T08:00:00Z");
  signUpAndSignIn(*s.service, *s.owner, "ana@example.com", "Acme");
  const auto id = create(*s.owner, "/api/v1/reminders",
                         {{"title", "Stretch"}, {"timezone", "UTC"}, {"dueAtUtc", "2030-05-10T09:00:00Z"}, {"notifyRepeatMinutes", 10}});
  s.setClock("2030-05-10T09:00:00Z");
  ASSERT_TRUE(eventually([&] { return s.dueNotices(id) == 1; }));

  // Snoozed at 09:00 for 30 minutes: the re-notices of 09:10 and 09:20 are held back.
  ASSERT_EQ(s.owner->post("/api/v1/inbox/reminder/" + id + "/snooze", {{"minutes", 30}}).status, 200);
  s.passMarker("2030-05-10T09:25:00Z");
  EXPECT_EQ(s.dueNotices(id), 1u) << "nothing while snoozed";

  s.setClock("2030-05-10T09:31:00Z");
  ASSERT_TRUE(eventually([&] { return s.dueNotices(id) == 2; })) << "one notice when the snooze ends";
  s.passMarker("2030-05-10T09:38:00Z");
  EXPECT_EQ(s.dueNotices(id), 2u) << "the held-back notices collapse into one";
  s.setClock("2030-05-10T09:40:00Z");
  ASSERT_TRUE(eventually([&] { return s.dueNotices(id) == 3; })) << "the repeats go on as before";
}
