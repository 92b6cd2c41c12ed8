// The demo organisation's work: what a first `make run` shows.
#include <gtest/gtest.h>

#include <ctime>
#include <set>

#include "support/accounts.h"

using namespace vorandell::testing;

namespace {

const std::string kDemoPassword = "Demo-Pass-1!";

Json dataOf(Client& client, const std::string& path) {
  const auto response = client.get(path);
  EXPECT_EQ(response.status, 200) << path << ": " << response.body;
  return response.json()["data"];
}

std::set<std::string> valuesOf(const Json& items, const std::string& field) {
  std::set<std::string> values;
  for (const auto& item : items) {
    if (item[field].is_string()) values.insert(item[field].get<std::string>());
  }
  return values;
}

// Now as the API writes instants ("2026-03-07T15:05:00Z"), which compare as text.
std::string isoNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

TEST(DemoWork, EveryRoleSeesSpacesTeamsAndWorkSpreadOverDatesStatusesAndPriorities) {
  Service service({.args = {"--demo"}, .env = {{"VORANDELL_DEMO_PASSWORD", kDemoPassword}}});
  Client owner(service.baseUrl());
  signIn(owner, "owner@example.com", kDemoPassword);

  EXPECT_EQ(dataOf(owner, "/api/v1/groups").size(), 3u);
  const auto teams = dataOf(owner, "/api/v1/teams");
  ASSERT_EQ(teams.size(), 3u);
  for (const auto& team : teams) EXPECT_GE(team["memberCount"].get<int>(), 2) << team.dump();
  // The seeder's own sessions are gone: only the owner, who just signed in, is online.
  for (const auto& person : dataOf(owner, "/api/v1/users/directory")) {
    EXPECT_EQ(person["isOnline"].get<bool>(), person["email"] == "owner@example.com") << person.dump();
  }

  Json tasks = Json::array(), reminders = Json::array();
  std::set<std::string> seen;
  for (const auto& email : {"owner@example.com", "admin@example.com", "manager@example.com", "member@example.com"}) {
    Client user(service.baseUrl());
    signIn(user, email, kDemoPassword);
    const auto mine = dataOf(user, "/api/v1/tasks/mine?limit=100");
    EXPECT_GE(mine.size(), 3u) << email;
    const auto mineReminders = dataOf(user, "/api/v1/reminders/mine?limit=100");
    EXPECT_GE(mineReminders.size(), 1u) << email;
    for (const auto& task : mine) {
      if (seen.insert(task["publicId"].get<std::string>()).second) tasks.push_back(task);
    }
    for (const auto& reminder : mineReminders) {
      if (seen.insert(reminder["publicId"].get<std::string>()).second) reminders.push_back(reminder);
    }
  }
  // Across the organisation:
  EXPECT_GE(tasks.size() + reminders.size(), 36u);
  EXPECT_EQ(valuesOf(tasks, "status"), (std::set<std::string>{"todo", "in_progress", "done", "cancelled", "archived"}));
  EXPECT_EQ(valuesOf(reminders, "status"), (std::set<std::string>{"pending", "completed"}));
  EXPECT_EQ(valuesOf(tasks, "priority"), (std::set<std::string>{"low", "medium", "high", "urgent"}));
  const std::string now = isoNow();
  int overdue = 0, coming = 0, recurring = 0, undated = 0;
  for (const auto& task : tasks) {
    if (task["dueAtUtc"].is_null()) ++undated;
    else if (task["dueAtUtc"].get<std::string>() < now) ++overdue;
    else ++coming;
    if (task["recurrenceRule"].is_string()) ++recurring;
  }
  EXPECT_GT(overdue, 0);
  EXPECT_GT(coming, 0);
  EXPECT_GT(undated, 0);
  EXPECT_GT(recurring, 0);

  // Every tag is on some task and some reminder, with its name; some items carry none.
  std::set<std::string> tagNames, onTasks, onReminders;
  for (const auto& tag : dataOf(owner, "/api/v1/tags")) tagNames.insert(tag["name"].get<std::string>());
  EXPECT_EQ(tagNames.size(), 6u);
  int untagged = 0;
  for (auto [items, names] : {std::pair{&tasks, &onTasks}, std::pair{&reminders, &onReminders}}) {
    for (const auto& item : *items) {
      if (item["tags"].empty()) ++untagged;
      for (const auto& tag : item["tags"]) names->insert(tag["name"].get<std::string>());
    }
  }
  EXPECT_EQ(onTasks, tagNames);
  EXPECT_EQ(onReminders, tagNames);
  EXPECT_GT(untagged, 0);

  // The owner's saved task views, the default first, with the configuration in the client's key order.
  const auto views = owner.get("/api/v1/views?scope=tasks");
  ASSERT_EQ(views.json()["data"].size(), 2u) << views.body;
  EXPECT_EQ(views.json()["data"][0]["isDefault"], true);
  EXPECT_NE(views.body.find(R"("config":{"type":"board","groupBy":"status","sort":{"field":"dueAtUtc","direction":"asc"},)"
                            R"("filters":{},"columns":[]})"),
            std::string::npos)
      << views.body;
}

TEST(DemoWork, IsSeededOnceAndLeftOutWhenOnlyUsersAreAskedFor) {
  Service first({.args = {"--demo"}, .env = {{"VORANDELL_DEMO_PASSWORD", kDemoPassword}}});
  const auto folder = first.dataDir();
  Client before(first.baseUrl());
  signIn(before, "owner@example.com", kDemoPassword);
  const auto total = before.get("/api/v1/tasks/mine?limit=1").json()["meta"]["totalItems"];
  // The member's notification settings show real values in the full demo only.
  Client member(first.baseUrl());
  signIn(member, "member@example.com", kDemoPassword);
  const auto prefs = member.get("/api/v1/me").json()["data"]["preferences"];
  EXPECT_EQ(prefs["dnd"]["windows"], Json::parse(R"([{"start":"22:00","end":"07:00"}])")) << prefs.dump();
  EXPECT_EQ(prefs["digestEnabled"], true);
  EXPECT_EQ(prefs["digestHour"], 8);
  first.stop();

  Service second({.args = {"--demo"}, .env = {{"VORANDELL_DEMO_PASSWORD", kDemoPassword}}, .dataDir = folder});
  Client after(second.baseUrl());
  signIn(after, "owner@example.com", kDemoPassword);
  EXPECT_EQ(after.get("/api/v1/tasks/mine?limit=1").json()["meta"]["totalItems"], total);

  Service usersOnly({.args = {"--demo", "--demo-content", "users"}, .env = {{"VORANDELL_DEMO_PASSWORD", kDemoPassword}}});
  Client empty(usersOnly.baseUrl());
  signIn(empty, "owner@example.com", kDemoPassword);
  EXPECT_EQ(empty.get("/api/v1/tasks/mine").json()["meta"]["totalItems"], 0);
  EXPECT_EQ(dataOf(empty, "/api/v1/groups").size(), 0u);
  Client plainMember(usersOnly.baseUrl());
  signIn(plainMember, "member@example.com", kDemoPassword);
  EXPECT_EQ(plainMember.get("/api/v1/me").json()["data"]["preferences"]["dnd"]["windows"], Json::array());
}

TEST(DemoWork, TheOwnersAndTheMembersInboxesHaveEntriesInEveryBucketOnTheMorningOfTheFirstStart) {
  Service service({.args = {"--demo", "--test-clock"}, .env = {{"VORANDELL_DEMO_PASSWORD", kDemoPassword}}});
  // 08:00 UTC (09:00 or 10:00 in the demo's Madrid) of the day the demo was seeded on.
  const std::time_t morning = std::time(nullptr) / 86400 * 86400 + 8 * 3600;
  std::tm utc{};
  gmtime_r(&morning, &utc);
  char instant[32];
  std::strftime(instant, sizeof instant, "%Y-%m-%dT%H:%M:%SZ", &utc);
  Client clock(service.baseUrl());
  ASSERT_EQ(clock.post("/api/v1/test/clock", {{"nowUtc", instant}}).status, 200);
  for (const auto& email : {"owner@example.com", "member@example.com"}) {
    Client user(service.baseUrl());
    signIn(user, email, kDemoPassword);
    const auto counts = dataOf(user, "/api/v1/inbox/counts");
    for (const auto& bucket : {"overdue", "today", "week", "noDate"}) EXPECT_GT(counts[bucket].get<int>(), 0) << email << " " << bucket;
  }
}
