// Do-not-disturb on the settable clock (set after the real date: the overdue scan starts at the
// first instant the service runs): inside the member's quiet window (read on their wall clock
// in Madrid, across midnight and across the night the clocks go forward) notifications are stored,
// listed and counted but marked silenced and never pushed; outside it they are pushed. Pushes go
// out in order, so once a later push has arrived, any (wrong) push of an earlier notification
// would have too.
#include <gtest/gtest.h>

#include "http/notification_support.h"
#include "http/push_receiver.h"
#include "http/work_support.h"

using namespace vorandell::testing;

namespace {

struct QuietMember {
  PushReceiver receiver;
  Service service{{.args = {"--demo", "--demo-content", "users", "--test-clock", "--notice-tick", "1",
                            "--access-token-ttl", "86400", "--push-test-hosts", "127.0.0.1"},
                   .env = {{"VORANDELL_DEMO_PASSWORD", kPassword}}}};
  Client owner{service.baseUrl()}, member{service.baseUrl()};
  BrowserKeys browser;
  std::string memberId;

  explicit QuietMember(const std::string& start) {
    setClock(start);
    signIn(owner, "owner@example.com");
    memberId = signIn(member, "member@example.com").userPublicId;
  }
  void setClock(const std::string& now) {
    const auto r = owner.post("/api/v1/test/clock", {{"nowUtc", now}});
    ASSERT_EQ(r.status, 200) << r.body;
  }
  // A task the owner assigns to the member at `now`; answers the member's notification about it.
  Json assignedAt(const std::string& now, const std::string& title) {
    setClock(now);
    const auto task = create(owner, "/api/v1/tasks", taskBody(title, {{"assigneeId", memberId}}));
    const auto found = noticesAbout(member, task, "task_assigned");
    EXPECT_EQ(found.size(), 1u) << title;
    return found.empty() ? Json() : found[0];
  }
};

}  // namespace

TEST(QuietHours, HoldBackDesktopAndPushButNotInAppAcrossMidnightAndTheClocksGoingForward) {
  QuietMember q("2027-03-27T12:00:00Z");
  ASSERT_EQ(q.member.patch("/api/v1/me", {{"timezone", "Europe/Madrid"}}).status, 200);
  ASSERT_EQ(q.member.post("/api/v1/notifications/push/subscribe", q.browser.subscription(q.receiver.endpoint("phone"))).status,
            200);
  const auto prefs = q.member.put(
      "/api/v1/me/preferences",
      {{"webPushNotifications", true},
       {"dnd", {{"enabled", true}, {"allowCritical", true}, {"windows", {{{"start", "22:00"}, {"end", "07:00"}}}}}}});
  ASSERT_EQ(prefs.status, 200) << prefs.body;
  // A notice the scheduler sends at 03:15 summer time, an hour after the clocks went forward.
  const auto reminder = create(q.member, "/api/v1/reminders",
                               {{"title", "Take the pills"},
                                {"timezone", "Europe/Madrid"},
                                {"dueAtUtc", "2027-03-28T09:00:00Z"},
                                {"notifyOverride", true},
                                {"notifyAtUtc", "2027-03-28T01:15:00Z"}});

  // Madrid's wall clock: 21:59 winter time is before the window; a UTC reading would agree, so the
  // cases after the clock change are the ones that tell the zone was honoured.
  EXPECT_EQ(q.assignedAt("2027-03-27T20:59:00Z", "Before the window")["data"]["silenced"], false);
  ASSERT_TRUE(eventually([&] { return q.receiver.receivedFor("phone") == 1; }));
  EXPECT_EQ(q.assignedAt("2027-03-27T21:30:00Z", "At 22:30")["data"]["silenced"], true);
  q.setClock("2027-03-28T01:15:00Z");
  ASSERT_TRUE(eventually([&] { return noticesAbout(q.member, reminder, "reminder_due").size() == 1; }));
  EXPECT_EQ(noticesAbout(q.member, reminder, "reminder_due")[0]["data"]["silenced"], true);
  // 06:30 summer time is still quiet; 07:30 summer time is not, although it is 05:30 UTC and
  // 06:30 on a clock that kept winter time.
  EXPECT_EQ(q.assignedAt("2027-03-28T04:30:00Z", "At 06:30")["data"]["silenced"], true);
  EXPECT_EQ(q.assignedAt("2027-03-28T05:30:00Z", "At 07:30")["data"]["silenced"], false);
  ASSERT_TRUE(eventually([&] { return q.receiver.receivedFor("phone") == 2; }));
  EXPECT_EQ(q.receiver.receivedFor("phone"), 2u);
  const auto second = q.browser.open(q.receiver.received()[1]);
  ASSERT_TRUE(second);
  EXPECT_EQ((*second)["title"], "At 07:30");

  // In-app: every one of them is stored, unread and counted.
  const auto count = q.member.get("/api/v1/notifications/unread-count");
  EXPECT_EQ(count.json()["data"]["count"], 5) << count.body;
}

// An overdue notice is critical: it breaks through the window unless the user says otherwise.
TEST(QuietHours, LetCriticalNoticesThroughOnlyWhenAllowed) {
  QuietMember q("2027-06-01T10:00:00Z");
  ASSERT_EQ(q.member.patch("/api/v1/me", {{"timezone", "Europe/Madrid"}}).status, 200);
  const auto quietAllDay = [&](bool allowCritical) {
    const auto r = q.member.put("/api/v1/me/preferences",
                                {{"dnd", {{"enabled", true}, {"allowCritical", allowCritical}, {"windows", Json::array()}}}});
    ASSERT_EQ(r.status, 200) << r.body;
  };
  quietAllDay(true);
  const auto first = create(q.member, "/api/v1/reminders",
                            {{"title", "Pay the rent"}, {"timezone", "Europe/Madrid"}, {"dueAtUtc", "2027-06-01T11:00:00Z"}});
  q.setClock("2027-06-01T12:01:00Z");  // an hour past due: the overdue notice
  ASSERT_TRUE(eventually([&] { return noticesAbout(q.member, first, "reminder_overdue").size() == 1; }));
  EXPECT_EQ(noticesAbout(q.member, first, "reminder_overdue")[0]["data"]["silenced"], false);
  EXPECT_EQ(noticesAbout(q.member, first, "reminder_due")[0]["data"]["silenced"], true);

  quietAllDay(false);
  const auto second = create(q.member, "/api/v1/reminders",
                             {{"title", "Pay the gas"}, {"timezone", "Europe/Madrid"}, {"dueAtUtc", "2027-06-01T12:30:00Z"}});
  q.setClock("2027-06-01T13:31:00Z");
  ASSERT_TRUE(eventually([&] { return noticesAbout(q.member, second, "reminder_overdue").size() == 1; }));
  EXPECT_EQ(noticesAbout(q.member, second, "reminder_overdue")[0]["data"]["silenced"], true);
}
