// The dashboard's figures on a hand-built data set and the settable clock: each figure, day
// boundaries in two zones, the completion log (recurring completions, reopening, every way to
// complete), scope rights, and that no other organisation's work is counted.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "http/dashboard_support.h"

using namespace vorandell::testing;

namespace {

// Turns the activity list into an object from day to [completed, overdue], so a test can name a
// day instead of counting positions. A day listed twice would keep only its last entry, so the
// length has to be checked on the original list.
Json activityByDay(const Json& stats) {
  Json out = Json::object();
  for (const auto& day : stats["activity"]) out[day["day"].get<std::string>()] = {day["completed"], day["overdue"]};
  return out;
}

// Keeps the order of the reply, so comparing the result also checks how the entries are sorted.
std::vector<std::string> upcomingTitles(const Json& stats) {
  std::vector<std::string> out;
  for (const auto& entry : stats["upcoming"]) out.push_back(entry["title"]);
  return out;
}

// The owner's week, built from 2029-12-15 to 2030-01-15 (Madrid is UTC+1 in winter).
struct OwnersWeek : ClockedOrganisation {
  std::string ops, sales;

  // The clock is set before each block because the figures depend on when a completion happened,
  // so the blocks cannot be merged or swapped. It is left at 10:00 UTC on 15 January, 11:00 in
  // Madrid, which is "now" for the tests that use this week.
  OwnersWeek() {
    at("2029-12-15T10:00:00Z");
    // Completed 31 days before "now": outside the 30 days counted.
    post(owner, "/api/v1/tasks/" + create(owner, "/api/v1/tasks", taskBody("Old")) + "/complete");

    at("2030-01-10T10:00:00Z");
    // Done at 10:00 and due at 12:00, so on time. B and the daily reminder, due at 09:00, are both
    // late at that moment.
    post(owner, "/api/v1/tasks/" + create(owner, "/api/v1/tasks", taskBody("A on time", {{"dueAtUtc", "2030-01-10T12:00:00Z"}})) + "/complete");
    post(owner, "/api/v1/reminders/" + create(owner, "/api/v1/reminders", taskBody("B late", {{"dueAtUtc", "2030-01-09T08:00:00Z"}})) + "/complete");
    // Completing a daily reminder moves it to its next day, open again; the completion is logged.
    post(owner, "/api/v1/reminders/" + create(owner, "/api/v1/reminders", taskBody("R daily", {{"dueAtUtc", "2030-01-10T09:00:00Z"}, {"recurrenceRule", "FREQ=DAILY;COUNT=2"}, {"priority", "low"}})) + "/complete");

    at("2030-01-15T10:00:00Z");
    ops = create(owner, "/api/v1/groups", {{"name", "Ops"}, {"color", "#112233"}});
    sales = create(owner, "/api/v1/groups", {{"name", "Sales"}});
    // 23:30 UTC is 00:30 on the 15th in Madrid, so C is due today there and already overdue.
    create(owner, "/api/v1/tasks", taskBody("C", {{"dueAtUtc", "2030-01-14T23:30:00Z"}, {"priority", "high"}, {"groupId", ops}}));
    // 22:59 UTC is 23:59 in Madrid, the last minute of today. E is due one minute later, at
    // midnight, and so belongs to tomorrow.
    create(owner, "/api/v1/tasks", taskBody("D", {{"dueAtUtc", "2030-01-15T22:59:00Z"}, {"status", "in_progress"}, {"groupId", ops}}));
    create(owner, "/api/v1/reminders", taskBody("E", {{"dueAtUtc", "2030-01-15T23:00:00Z"}}));
    create(owner, "/api/v1/reminders", taskBody("F", {{"dueAtUtc", "2030-01-15T15:00:00Z"}, {"groupId", sales}}));
    create(owner, "/api/v1/tasks", taskBody("G", {{"priority", "urgent"}}));
    // X is completed and reopened at once, so it must count as an open task and leave no
    // completion on the 15th.
    const auto reopened = create(owner, "/api/v1/tasks", taskBody("X", {{"priority", "low"}}));
    post(owner, "/api/v1/tasks/" + reopened + "/complete");
    post(owner, "/api/v1/tasks/" + reopened + "/reopen");
    create(owner, "/api/v1/tasks", taskBody("Cancelled", {{"dueAtUtc", "2030-01-13T10:00:00Z"}, {"status", "cancelled"}}));
  }
};

}  // namespace

TEST(Dashboard, EachFigureOfAHandBuiltWeekInTheUsersZone) {
  OwnersWeek week;
  const auto stats = statsOf(week.owner, "scope=personal");
  EXPECT_EQ(stats["timezone"], "Europe/Madrid");
  // The active reminders are R's next occurrence, E and F, of which only F falls today. R and C
  // are overdue. The tasks to do are C, G and X, and A is the only one done, since Old is too far
  // back. Punctuality is 1 of 3, shown as 33: A was on time, B and R were late.
  EXPECT_EQ(stats["summary"], Json::parse(R"({"activeReminders":3,"overdue":2,"remindersToday":1,"remindersDone":2,
      "tasksTodo":3,"tasksInProgress":1,"tasksDone":1,"spaces":2,"punctualityRate":33,"punctualitySample":3})"));

  // 14 days ending today; B was overdue on the 9th until done on the 10th; R's occurrence of the
  // 10th was done that day, the next (the 11th) is still open; C falls on the 15th in Madrid.
  const auto days = activityByDay(stats);
  // A fatal check, because front() and back() below need a list that is not empty.
  ASSERT_EQ(stats["activity"].size(), 14u);
  EXPECT_EQ(stats["activity"].front()["day"], "2030-01-02");
  EXPECT_EQ(stats["activity"].back()["day"], "2030-01-15");
  EXPECT_EQ(days["2030-01-09"], Json::parse("[0,1]"));
  EXPECT_EQ(days["2030-01-10"], Json::parse("[3,0]"));
  EXPECT_EQ(days["2030-01-11"], Json::parse("[0,1]"));
  EXPECT_EQ(days["2030-01-13"], Json::parse("[0,0]")) << "a cancelled item is never overdue";
  // R has been open since the 11th, yet the 13th and 14th show nothing overdue: an item counts on
  // the day it was due, not on each day it stays open.
  EXPECT_EQ(days["2030-01-14"], Json::parse("[0,0]"));
  // D and F are also due on the 15th but later than now, so only C is overdue. The undone
  // completion of X leaves the first number at 0.
  EXPECT_EQ(days["2030-01-15"], Json::parse("[0,1]"));

  // The seven open items are counted. R and X are low, C is high and G is urgent, while D, E and
  // F, created without naming a priority, count as medium.
  EXPECT_EQ(stats["priority"], Json::parse(R"([{"key":"low","value":2},{"key":"medium","value":3},
      {"key":"high","value":1},{"key":"urgent","value":1}])"));
  // The list starts at today's midnight and not at the current time, so C is in it although
  // overdue, while R, due on the 11th, is not. G and X have no due date.
  EXPECT_EQ(upcomingTitles(stats), (std::vector<std::string>{"C", "F", "D", "E"}));
  auto first = Json::parse(R"({"type":"task","title":"C","dueAtUtc":"2030-01-14T23:30:00Z"})");
  // The id comes from the server and the setup does not keep it, so it is copied from the reply.
  // The comparison then covers the other fields and also fails on an unexpected one.
  first["id"] = stats["upcoming"][0]["id"];
  EXPECT_EQ(stats["upcoming"][0], first);
  EXPECT_TRUE(stats["upcoming"][0]["id"].is_string());
  // Ops holds C and D, with C overdue, and Sales holds F. Sales was created without a color, and
  // its entry has no such field. Open items without a space do not appear here.
  EXPECT_EQ(stats["load"], Json::parse(R"({"dimension":"space","items":[
      {"key":")" + week.ops + R"(","name":"Ops","color":"#112233","open":2,"overdue":1},
      {"key":")" + week.sales + R"(","name":"Sales","open":1,"overdue":0}]})"));
}

TEST(Dashboard, DaysAreCutAtTheMidnightsOfTheCallersOwnZone) {
  OwnersWeek week;
  // The zone changes after the week was built, so the same stored times are only divided into
  // different days. The figures below mean nothing if this fails.
  ASSERT_EQ(week.owner.patch("/api/v1/me", {{"timezone", "America/New_York"}}).status, 200);
  const auto stats = statsOf(week.owner, "scope=personal");
  EXPECT_EQ(stats["timezone"], "America/New_York");
  // In New York (UTC−5) it is 05:00 on the 15th: C fell on the 14th and is before today; E (18:00)
  // and F are reminders of today.
  const auto days = activityByDay(stats);
  EXPECT_EQ(days["2030-01-14"], Json::parse("[0,1]"));
  EXPECT_EQ(days["2030-01-15"], Json::parse("[0,0]"));
  // The completions at 10:00 UTC fall at 05:00 in New York, still on the 10th, so this day is the
  // same in both zones.
  EXPECT_EQ(days["2030-01-10"], Json::parse("[3,0]"));
  EXPECT_EQ(stats["summary"]["remindersToday"], 2);
  // C has left the list, because its due time is now before today's midnight.
  EXPECT_EQ(upcomingTitles(stats), (std::vector<std::string>{"F", "D", "E"}));
}

TEST(Dashboard, EveryWayOfCompletingIsLoggedAndReopeningUndoesIt) {
  ClockedOrganisation org;
  org.at("2030-01-15T10:00:00Z");
  // Asks the server again on each call, so each expectation sees the change made just before it.
  const auto done = [&] { return statsOf(org.member, "scope=personal")["summary"]["tasksDone"].get<int>(); };
  const auto byPatch = create(org.member, "/api/v1/tasks", taskBody("Patched"));
  ASSERT_EQ(org.member.patch("/api/v1/tasks/" + byPatch, {{"status", "done"}}).status, 200);
  EXPECT_EQ(done(), 1);
  const auto byDrop = create(org.member, "/api/v1/tasks", taskBody("Dropped"));
  // A move that also carries a status completes the task just as a patch does.
  post(org.member, "/api/v1/tasks/" + byDrop + "/reorder", {{"position", 1}, {"status", "done"}});
  EXPECT_EQ(done(), 2);
  // A task created as done is counted without ever having been open.
  create(org.member, "/api/v1/tasks", taskBody("Created done", {{"status", "done"}}));
  EXPECT_EQ(done(), 3);
  // Saving a done task as done again is no second completion; archiving it keeps the one it had.
  ASSERT_EQ(org.member.patch("/api/v1/tasks/" + byPatch, {{"status", "done"}}).status, 200);
  ASSERT_EQ(org.member.patch("/api/v1/tasks/" + byDrop, {{"status", "archived"}}).status, 200);
  EXPECT_EQ(done(), 3);
  // Going back to an open status withdraws the completion. Three becomes two: the archived task
  // and the one created as done.
  ASSERT_EQ(org.member.patch("/api/v1/tasks/" + byPatch, {{"status", "in_progress"}}).status, 200);
  EXPECT_EQ(done(), 2);

  // Each completion of a recurring reminder counts; reopening takes back only the latest.
  const auto weekly = create(org.member, "/api/v1/reminders",
                             taskBody("Weekly", {{"dueAtUtc", "2030-01-14T09:00:00Z"}, {"recurrenceRule", "FREQ=WEEKLY;COUNT=2"}}));
  // The first call completes the occurrence of the 14th and moves the reminder to the 21st. The
  // second completes that one ahead of time and ends the series, because COUNT is 2.
  post(org.member, "/api/v1/reminders/" + weekly + "/complete");
  post(org.member, "/api/v1/reminders/" + weekly + "/complete");
  auto summary = statsOf(org.member, "scope=personal")["summary"];
  EXPECT_EQ(summary["remindersDone"], 2);
  EXPECT_EQ(summary["activeReminders"], 0) << "the series has ended";
  EXPECT_EQ(summary["punctualitySample"], 2);
  EXPECT_EQ(summary["punctualityRate"], 50) << "the occurrence due yesterday was late, the next one early";
  // One of the two logged completions remains, and the ended series is active again.
  post(org.member, "/api/v1/reminders/" + weekly + "/reopen");
  summary = statsOf(org.member, "scope=personal")["summary"];
  EXPECT_EQ(summary["remindersDone"], 1);
  EXPECT_EQ(summary["activeReminders"], 1);
}

TEST(Dashboard, ScopeRightsFollowTheRoleAndUnknownScopesAreRefused) {
  ClockedOrganisation org;
  org.at("2030-01-15T10:00:00Z");
  // The expected status for each role and scope. Team scope starts at the manager, global scope at
  // the administrator.
  const std::map<std::string, std::map<std::string, int>> expected = {
      {"owner", {{"personal", 200}, {"team", 200}, {"global", 200}}},
      {"admin", {{"personal", 200}, {"team", 200}, {"global", 200}}},
      {"manager", {{"personal", 200}, {"team", 200}, {"global", 403}}},
      {"member", {{"personal", 200}, {"team", 403}, {"global", 403}}},
  };
  // The names must match those in the table above. Looking up a missing one with [] would insert a
  // null pointer, which the loop would then call through.
  std::map<std::string, Client*> clients = {{"owner", &org.owner}, {"admin", &org.admin}, {"manager", &org.manager}, {"member", &org.member}};
  for (const auto& [who, scopes] : expected) {
    for (const auto& [scope, status] : scopes) {
      EXPECT_EQ(clients[who]->get("/api/v1/dashboard/stats?scope=" + scope).status, status) << who << " " << scope;
    }
  }
  // Scope names are matched exactly, so capitals are refused too. The last query has a valid scope
  // and fails on its breakdown value alone.
  for (const std::string query : {"", "scope=", "scope=everyone", "scope=GLOBAL", "scope=personal&breakdown=2"}) {
    const auto r = org.owner.get("/api/v1/dashboard/stats?" + query);
    EXPECT_EQ(r.status, 400) << query;
    EXPECT_EQ(r.json()["errorCode"], "VALIDATION_ERROR") << r.body;
    // The details must name the parameter at fault.
    EXPECT_TRUE(r.json()["details"].contains(query.find("breakdown") != std::string::npos ? "breakdown" : "scope")) << r.body;
  }
  // This client never signs in, so it gets 401 even with a valid scope.
  Client anonymous(org.service.baseUrl());
  EXPECT_EQ(anonymous.get("/api/v1/dashboard/stats?scope=personal").status, 401);
}

TEST(Dashboard, TeamScopeCountsTheTeamsItemsAndItsMembersAssignedWork) {
  ClockedOrganisation org;
  org.at("2030-01-15T10:00:00Z");
  const auto managerId = publicIdOf(org.manager), memberId = publicIdOf(org.member), adminId = publicIdOf(org.admin);
  const auto support = create(org.manager, "/api/v1/teams", {{"name", "Support"}});
  const auto other = create(org.owner, "/api/v1/teams", {{"name", "Board"}});
  // The manager and the member form the Support team. The administrator joins only the other team,
  // so their work is what team scope must leave out.
  for (const auto& who : {managerId, memberId}) post(org.owner, "/api/v1/teams/" + support + "/members", {{"userId", who}});
  post(org.owner, "/api/v1/teams/" + other + "/members", {{"userId", adminId}});

  // This task counts through its team. The member's items below name no team and count through
  // their assignee.
  create(org.owner, "/api/v1/tasks", taskBody("Team's, nobody's", {{"teamId", support}}));
  create(org.owner, "/api/v1/tasks", taskBody("Member's, no team", {{"assigneeId", memberId}, {"dueAtUtc", "2030-01-14T10:00:00Z"}}));
  create(org.owner, "/api/v1/reminders", taskBody("Member's reminder", {{"assigneeId", memberId}}));
  create(org.owner, "/api/v1/tasks", taskBody("Board's", {{"teamId", other}, {"assigneeId", adminId}}));
  const auto finished = create(org.owner, "/api/v1/tasks", taskBody("Finished by the member", {{"assigneeId", memberId}}));
  post(org.member, "/api/v1/tasks/" + finished + "/complete");
  // Handed to someone outside the team after it was done: the completion stays the member's.
  ASSERT_EQ(org.owner.patch("/api/v1/tasks/" + finished, {{"assigneeId", adminId}}).status, 200);

  const auto team = statsOf(org.manager, "scope=team");
  // The two are Support's unassigned task and the member's overdue one. The Board's task is left
  // out, and the finished one is counted under tasksDone.
  EXPECT_EQ(team["summary"]["tasksTodo"], 2);
  EXPECT_EQ(team["summary"]["activeReminders"], 1);
  EXPECT_EQ(team["summary"]["overdue"], 1);
  EXPECT_EQ(team["summary"]["tasksDone"], 1);
  ASSERT_EQ(team["load"]["dimension"], "member");
  // A fatal check, because the entries are read by index below.
  ASSERT_EQ(team["load"]["items"].size(), 2u) << team["load"];
  // The member's two open items are the overdue task and the reminder; the team's unassigned task
  // is in nobody's load. The manager has no work but is still listed, with 0 open.
  EXPECT_EQ(team["load"]["items"][0], Json::parse(R"({"key":")" + memberId + R"(","name":"Mario Member","open":2,"overdue":1})"))
      << team["load"];
  EXPECT_EQ(team["load"]["items"][1]["key"], managerId);
  EXPECT_EQ(team["load"]["items"][1]["open"], 0);

  // The manager takes part in none of it; the whole organisation holds the board's task too.
  EXPECT_EQ(statsOf(org.manager, "scope=personal")["summary"]["tasksTodo"], 0);
  const auto global = statsOf(org.owner, "scope=global");
  EXPECT_EQ(global["summary"]["tasksTodo"], 3);
  // Global scope divides the load by space, and no space was created here, so the list is empty.
  EXPECT_EQ(global["load"], Json::parse(R"({"dimension":"space","items":[]})"));
}

TEST(Dashboard, AnotherOrganisationsWorkIsNeverCounted) {
  ClockedOrganisation org;
  org.at("2030-01-15T10:00:00Z");
  Client stranger(org.service.baseUrl());
  signUpAndSignIn(org.service, stranger, "stranger@example.org", "Globex");
  // The stranger gets a space, a task with a due date and a completed task, so the zeros and empty
  // lists expected below would change if the two organisations mixed.
  const auto theirs = create(stranger, "/api/v1/groups", {{"name", "Theirs"}});
  create(stranger, "/api/v1/tasks", taskBody("Theirs", {{"groupId", theirs}, {"dueAtUtc", "2030-01-16T10:00:00Z"}}));
  post(stranger, "/api/v1/tasks/" + create(stranger, "/api/v1/tasks", taskBody("Their done")) + "/complete");
  create(org.owner, "/api/v1/reminders", taskBody("Ours"));

  const auto ours = statsOf(org.owner, "scope=global&breakdown=1");
  EXPECT_EQ(ours["summary"]["tasksTodo"], 0);
  EXPECT_EQ(ours["summary"]["tasksDone"], 0);
  EXPECT_EQ(ours["summary"]["spaces"], 0);
  EXPECT_EQ(ours["summary"]["activeReminders"], 1);
  // The owner's reminder has no due date, so it is active without being upcoming.
  EXPECT_TRUE(ours["upcoming"].empty());
  EXPECT_TRUE(ours["load"]["items"].empty());
  EXPECT_EQ(ours["breakdown"]["members"].size(), 4u) << "the demo's four users, not the stranger";
  // The stranger's completion does count in their own organisation, so the zeros above do not come
  // from work that was never logged.
  EXPECT_EQ(statsOf(stranger, "scope=global")["summary"]["tasksDone"], 1);
  // The stranger names the demo organisation: refused, never its figures.
  stranger.tenantId = org.owner.get("/api/v1/tenant").json()["data"]["publicId"].get<std::string>();
  // The same user just read the same scope in their own organisation, so the 403 comes from the
  // organisation named and not from their role.
  const auto asDemo = stranger.get("/api/v1/dashboard/stats?scope=global");
  EXPECT_EQ(asDemo.status, 403) << asDemo.body;
}

TEST(Dashboard, BreakdownPerSpaceAndMemberWithTheNullSpaceAndAMemberWithoutWork) {
  ClockedOrganisation org;
  org.at("2030-01-15T10:00:00Z");
  const auto memberId = publicIdOf(org.member), managerId = publicIdOf(org.manager);
  const auto ops = create(org.owner, "/api/v1/groups", {{"name", "Ops"}});
  // The member: one done on time in Ops, one open overdue in Ops, one open without a space.
  const auto done = create(org.owner, "/api/v1/tasks", taskBody("Done", {{"groupId", ops}, {"assigneeId", memberId}, {"dueAtUtc", "2030-01-16T10:00:00Z"}}));
  post(org.member, "/api/v1/tasks/" + done + "/complete");
  create(org.owner, "/api/v1/tasks", taskBody("Late", {{"groupId", ops}, {"assigneeId", memberId}, {"dueAtUtc", "2030-01-14T10:00:00Z"}}));
  create(org.owner, "/api/v1/reminders", taskBody("Loose", {{"assigneeId", memberId}, {"dueAtUtc", "2030-01-17T10:00:00Z"}}));
  // The manager: one done. Nobody's: one open in Ops.
  post(org.manager, "/api/v1/tasks/" + create(org.manager, "/api/v1/tasks", taskBody("Managed", {{"assigneeId", managerId}})) + "/complete");
  create(org.owner, "/api/v1/tasks", taskBody("Nobody's", {{"groupId", ops}}));

  const auto b = statsOf(org.owner, "scope=global&breakdown=1")["breakdown"];
  // Four items have an assignee, and the fifth, nobody's, is counted apart as unassigned. Two of
  // four completed gives 50. The punctuality sample is 1 because the manager's completed task has
  // no due date. Only Ops counts as a space here, although the list below also has an entry for
  // items without one.
  EXPECT_EQ(b["summary"], Json::parse(R"({"assigned":4,"completed":2,"pending":2,"overdue":1,"complianceRate":50,
      "punctualityRate":100,"punctualitySample":1,"spaces":1,"members":4,"unassigned":1})"));
  // The entry with a null name gathers items without a space: the member's loose reminder and the
  // manager's completed task. The array comparison also fixes its place after Ops.
  EXPECT_EQ(b["spaces"], Json::parse(R"([
      {"name":"Ops","members":[{"name":"Mario Member"}],"assigned":2,"completed":1,"pending":1,"overdue":1,"complianceRate":50,"unassigned":1},
      {"name":null,"members":[{"name":"Mario Member"},{"name":"Marta Manager"}],"assigned":2,"completed":1,"pending":1,"overdue":0,"complianceRate":50,"unassigned":0}])"));
  // Indexed by name so that the order of the members is not checked. Two members with the same
  // name would overwrite each other.
  std::map<std::string, Json> members;
  for (const auto& m : b["members"]) members[m["name"]] = m;
  // One of three completed is 33.3 percent, shown as 33, and the status is partial because some
  // work is still pending.
  EXPECT_EQ(members["Mario Member"], Json::parse(R"({"name":"Mario Member","spaces":[{"name":"Ops"},{"name":null}],"assigned":3,
      "completed":1,"pending":2,"overdue":1,"complianceRate":33,"punctualityRate":100,"punctualitySample":1,"status":"partial"})"));
  // The manager completed their one item. The owner was assigned nothing and is still listed, with
  // a status of their own that does not look like a failure.
  EXPECT_EQ(members["Marta Manager"]["status"], "complied");
  EXPECT_EQ(members["Olivia Owner"]["status"], "no_assignments");
  EXPECT_EQ(members["Olivia Owner"]["assigned"], 0);
  // The completed task is missing too, although it is due on the 16th, and nobody's task has no
  // due date.
  ASSERT_EQ(b["upcoming"].size(), 1u) << "the overdue one was due before today";
  EXPECT_EQ(b["upcoming"][0], Json::parse(R"({"dueAtUtc":"2030-01-17T10:00:00Z","type":"reminder","title":"Loose",
      "assigneeName":"Mario Member","spaceName":null})"));
  // The breakdown is sent only when the query asks for it.
  EXPECT_FALSE(statsOf(org.owner, "scope=global").contains("breakdown"));
  // A member's breakdown is their own.
  EXPECT_EQ(statsOf(org.member, "scope=personal&breakdown=1")["breakdown"]["members"].size(), 1u);
}
