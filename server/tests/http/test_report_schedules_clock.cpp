// Report schedules on the settable clock: a weekly Monday 08:00 in Europe/Madrid sends at 08:00
// local every week, exactly once, across both 2027 clock changes and across restarts around the
// slot; a daily 02:00 sends once on the night that hour happens twice. Each "exactly once" is read
// after a later round is known to have run (the schedule moved on to its next slot, or a marker
// schedule's mail arrived), so a duplicate would already be there.
#include <gtest/gtest.h>

#include <memory>

#include "http/clocked_service.h"
#include "http/notification_support.h"
#include "http/report_schedule_support.h"
#include "http/users_support.h"
#include "http/work_support.h"
#include "util/clock.h"
#include "work/schedule.h"

using namespace vorandell::testing;

namespace {

const std::string kBase = "/api/v1/report-schedules";
const std::string kOwner = "ana@example.com";

struct ScheduleClock : ClockedService {
  ScheduleClock() : ClockedService("vorandell-report-clock", kOwner) {}

  // Moves the clock; the tests jump weeks and months, past any session's life, so the owner signs in again.
  void setClock(const std::string& now) {
    ClockedService::setClock(now);
    if (!owner->accessToken.empty()) signIn(*owner, kOwner);
  }
  std::string schedule(const std::string& name, Json extra) {
    return create(*owner, kBase, scheduleBody(name, {kOwner}, std::move(extra)));
  }
  Json listed(const std::string& id) { return listedSchedule(*owner, id); }
  std::size_t sent(const std::string& name) { return reportMails(*service, name).size(); }
  // Waits until the schedule's next slot is `at` (a round has moved it there).
  bool nextIs(const std::string& id, const std::string& at) {
    return eventually([&] { return listed(id)["nextRunAt"] == at; });
  }
};

}  // namespace

TEST(ReportScheduleClock, WeeklyAtEightInMadridSendsOnceEachWeekAcrossBothClockChanges) {
  ScheduleClock s;
  s.setClock("2027-03-20T12:00:00Z");
  signUpAndSignIn(*s.service, *s.owner, kOwner, "Acme Ibérica");
  const auto id = s.schedule("Weekly", {{"frequency", "weekly"}, {"dayOfWeek", 1}, {"hour", 8}});

  struct Week {
    const char* slot;      // Monday 08:00 in Madrid, in UTC
    const char* following;  // the next Monday's
  };
  const std::vector<Week> weeks{
      {"2027-03-22T07:00:00Z", "2027-03-29T06:00:00Z"},  // winter time, the week before spring
      {"2027-03-29T06:00:00Z", "2027-04-05T06:00:00Z"},  // the Monday after the clocks went forward
      {"2027-10-25T06:00:00Z", "2027-11-01T07:00:00Z"},  // summer time, the week before autumn
      {"2027-11-01T07:00:00Z", "2027-11-08T07:00:00Z"},  // the Monday after the clocks went back
  };
  std::size_t expected = 0;
  for (const auto& week : weeks) {
    const auto slot = *vorandell::work::parseInstant(week.slot);
    // Half an hour before: the next run is this slot and nothing more went out. (Between the
    // second and third week months pass; the missed Mondays are far too late and are skipped.)
    s.setClock(vorandell::util::isoFromSeconds(slot - 1800));
    ASSERT_TRUE(s.nextIs(id, week.slot)) << week.slot << " " << s.listed(id).dump();
    EXPECT_EQ(s.sent("Weekly"), expected) << "nothing before " << week.slot;

    s.setClock(vorandell::util::isoFromSeconds(slot + 60));
    ++expected;
    ASSERT_TRUE(s.nextIs(id, week.following)) << week.slot;
    ASSERT_TRUE(eventually([&] { return s.listed(id)["lastRunStatus"] == "sent" && s.sent("Weekly") >= expected; }));
    EXPECT_EQ(s.sent("Weekly"), expected) << "exactly once for " << week.slot;
    const auto mail = reportMails(*s.service, "Weekly").back();
    const auto at = *vorandell::work::parseInstant(mail["createdAt"].get<std::string>());
    EXPECT_GE(at, slot) << week.slot;
    EXPECT_LT(at, slot + 600) << week.slot;
    EXPECT_NE(mail["text"].get<std::string>().find("Acme Ibérica"), std::string::npos);
  }
}

TEST(ReportScheduleClock, ARestartAroundTheSlotNeitherSkipsNorRepeatsIt) {
  ScheduleClock s;
  s.setClock("2027-03-26T12:00:00Z");
  signUpAndSignIn(*s.service, *s.owner, kOwner, "Acme");
  const auto weekly = s.schedule("Weekly", {{"frequency", "weekly"}, {"dayOfWeek", 1}, {"hour", 8}});
  // A daily 09:00 whose mail, once there, shows a later round has run.
  const auto marker = s.schedule("Marker", {{"frequency", "daily"}, {"dayOfWeek", nullptr}, {"hour", 9}});

  // Down across Monday 08:00 (06:00 UTC, summer time): the missed slot goes out once at start.
  s.setClock("2027-03-29T05:55:00Z");
  ASSERT_TRUE(s.nextIs(weekly, "2027-03-29T06:00:00Z"));
  s.restart("2027-03-29T06:10:00Z");
  ASSERT_TRUE(eventually([&] { return s.sent("Weekly") == 1; })) << "the slot missed while stopped";
  ASSERT_TRUE(s.nextIs(weekly, "2027-04-05T06:00:00Z"));

  // Restarted just after it was sent: not sent again.
  s.restart("2027-03-29T06:20:00Z");
  s.setClock("2027-03-29T07:01:00Z");
  ASSERT_TRUE(eventually([&] { return s.sent("Marker") == 1; }));
  EXPECT_EQ(s.sent("Weekly"), 1u) << "no repeat after the restart";
  EXPECT_EQ(s.listed(marker)["nextRunAt"], "2027-03-30T07:00:00Z");

  // Down for more than six hours past a slot: that slot is skipped, the next one is kept.
  s.setClock("2027-04-05T05:00:00Z");
  ASSERT_TRUE(s.nextIs(weekly, "2027-04-05T06:00:00Z"));
  s.restart("2027-04-05T12:30:00Z");
  ASSERT_TRUE(s.nextIs(weekly, "2027-04-12T06:00:00Z"));
  EXPECT_EQ(s.sent("Weekly"), 1u) << "a slot more than six hours late is not sent";
}

TEST(ReportScheduleClock, TwoInTheMorningSendsAfterTheSpringGapAndOnceOnTheRepeatedAutumnHour) {
  ScheduleClock s;
  s.setClock("2027-03-27T12:00:00Z");
  signUpAndSignIn(*s.service, *s.owner, kOwner, "Acme");
  const auto night = s.schedule("Night", {{"frequency", "daily"}, {"dayOfWeek", nullptr}, {"hour", 2}});
  // 02:00 does not exist on 28 March: it sends at 03:00 summer time, 01:00 UTC.
  EXPECT_EQ(s.listed(night)["nextRunAt"], "2027-03-28T01:00:00Z");
  s.setClock("2027-03-28T01:00:30Z");
  ASSERT_TRUE(eventually([&] { return s.sent("Night") == 1; }));
  ASSERT_TRUE(s.nextIs(night, "2027-03-29T00:00:00Z"));

  // 02:00 happens twice on 31 October: the first (00:00 UTC) sends, the second (01:00 UTC) does not.
  s.setClock("2027-10-30T12:00:00Z");
  ASSERT_TRUE(s.nextIs(night, "2027-10-31T00:00:00Z"));
  const auto marker = s.schedule("Marker", {{"frequency", "daily"}, {"dayOfWeek", nullptr}, {"hour", 3}});
  EXPECT_EQ(s.listed(marker)["nextRunAt"], "2027-10-31T02:00:00Z");
  s.setClock("2027-10-31T00:00:30Z");
  ASSERT_TRUE(eventually([&] { return s.sent("Night") == 2; }));
  ASSERT_TRUE(s.nextIs(night, "2027-11-01T01:00:00Z"));
  s.setClock("2027-10-31T01:00:30Z");
  s.setClock("2027-10-31T02:00:30Z");
  ASSERT_TRUE(eventually([&] { return s.sent("Marker") == 1; }));
  EXPECT_EQ(s.sent("Night"), 2u) << "the repeated hour sends once";
}

TEST(ReportScheduleClock, AScheduledRunOfADeactivatedOwnerIsRecordedAsFailed) {
  ScheduleClock s;
  s.setClock("2027-05-03T12:00:00Z");
  signUpAndSignIn(*s.service, *s.owner, kOwner, "Acme");
  ASSERT_EQ(s.owner->post("/api/v1/users", {{"email", "ben@example.com"}, {"name", "Ben"}, {"role", "admin"}, {"password", kPassword}}).status, 201);
  Client ben(s.service->baseUrl());
  signIn(ben, "ben@example.com");
  const auto id = create(ben, kBase, scheduleBody("Ben's", {"ben@example.com"}, {{"frequency", "daily"}, {"dayOfWeek", nullptr}, {"hour", 9}}));
  const auto user = listedUser(*s.owner, "ben@example.com");
  ASSERT_EQ(s.owner->patch("/api/v1/users/" + user["publicId"].get<std::string>(), {{"status", 0}}).status, 200);
  const auto marker = s.schedule("Marker", {{"frequency", "daily"}, {"dayOfWeek", nullptr}, {"hour", 10}});

  s.setClock("2027-05-04T08:00:30Z");  // 10:00 in Madrid: both slots have come
  ASSERT_TRUE(eventually([&] { return s.sent("Marker") == 1; }));
  EXPECT_EQ(s.sent("Ben's"), 0u);
  EXPECT_EQ(s.listed(marker)["lastRunStatus"], "sent");
  // Once active again, Ben's list shows the failed run and why.
  ASSERT_EQ(s.owner->patch("/api/v1/users/" + user["publicId"].get<std::string>(), {{"status", 1}}).status, 200);
  signIn(ben, "ben@example.com");
  const auto listed = listedSchedule(ben, id);
  EXPECT_EQ(listed["lastRunStatus"], "failed") << listed;
  EXPECT_NE(listed["lastError"].get<std::string>().find("no longer an active user"), std::string::npos) << listed;
}
