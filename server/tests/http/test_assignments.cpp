// Assignments: creation, the approval flow along its table, who may make each move, the history.
#include <gtest/gtest.h>

#include "work_support.h"

using namespace vorandell::testing;

namespace {
struct Assigned {
  std::string task;
  std::string assignment;
};

Assigned assignToMember(Organisations& org) {
  const auto task = create(org.manager, "/api/v1/tasks", taskBody("Write the manual"));
  const auto assignment =
      create(org.manager, "/api/v1/tasks/" + task + "/assignments",
             {{"assigneeId", org.memberSession.userPublicId}, {"comment", "Chapters 1-3\nby Friday"}, {"dueAtUtc", nullptr}});
  return {task, assignment};
}

// Moves the assignment along `path`, each step by `who`; fails the test at the first refusal.
void walk(Client& who, const std::string& assignment, const std::vector<const char*>& path) {
  for (const char* status : path) {
    const auto r = who.patch("/api/v1/assignments/" + assignment, {{"status", status}, {"comment", nullptr}});
    ASSERT_EQ(r.status, 200) << status << " " << r.body;
  }
}
}  // namespace

TEST(Assignments, TheFlowRunsFromAssignedToApprovedWithItsHistory) {
  Organisations org;
  const auto [task, assignment] = assignToMember(org);
  const std::string path = "/api/v1/assignments/" + assignment;
  EXPECT_EQ(org.member.patch(path, {{"status", "accepted"}, {"comment", "  On it  "}}).status, 200);
  walk(org.member, assignment, {"in_progress", "submitted"});
  EXPECT_EQ(org.manager.patch(path, {{"status", "rejected"}, {"comment", "Chapter 2 is missing"}}).status, 200);
  walk(org.member, assignment, {"in_progress", "submitted"});
  walk(org.manager, assignment, {"approved"});

  const auto list = org.manager.get("/api/v1/tasks/" + task + "/assignments").json()["data"];
  ASSERT_EQ(list.size(), 1u);
  const auto& a = list[0];
  EXPECT_EQ(a["status"], "approved");
  EXPECT_EQ(a["assignee"]["email"], "member@example.com");
  EXPECT_EQ(a["comment"], "Chapters 1-3\nby Friday");
  EXPECT_EQ(a["dueAtUtc"], nullptr);
  std::vector<std::string> steps;
  for (const auto& e : a["events"]) steps.push_back(e["toStatus"].get<std::string>() + " by " + e["actor"]["email"].get<std::string>());
  EXPECT_EQ(steps, (std::vector<std::string>{
                       "assigned by manager@example.com", "accepted by member@example.com",
                       "in_progress by member@example.com", "submitted by member@example.com",
                       "rejected by manager@example.com", "in_progress by member@example.com",
                       "submitted by member@example.com", "approved by manager@example.com"}));
  EXPECT_EQ(a["events"][1]["comment"], "On it");
  EXPECT_EQ(a["events"][4]["comment"], "Chapter 2 is missing");
  EXPECT_EQ(a["events"][2]["comment"], nullptr);
  EXPECT_TRUE(a["events"][0]["createdAt"].get<std::string>().ends_with("Z"));

  // The assignee sees the task in their own list, as a participant only.
  EXPECT_EQ(itemIn(org.member, "/api/v1/tasks/mine", task)["assigneeOnly"], true);
  EXPECT_EQ(org.member.get("/api/v1/tasks/" + task + "/assignments").status, 200);
}

TEST(Assignments, MovesOutsideTheTableAreRefused) {
  const struct {
    std::vector<const char*> before;
    const char* to;
  } cases[] = {
      {{}, "submitted"}, {{}, "approved"}, {{}, "in_progress"}, {{}, "assigned"},
      {{"accepted"}, "submitted"}, {{"accepted"}, "accepted"}, {{"accepted", "in_progress"}, "rejected"},
      {{"accepted", "in_progress"}, "approved"}, {{"rejected"}, "accepted"},
  };
  Organisations org;
  for (const auto& c : cases) {
    const auto [task, assignment] = assignToMember(org);
    walk(org.member, assignment, c.before);
    for (Client* who : {&org.member, &org.manager}) {
      const auto r = who->patch("/api/v1/assignments/" + assignment, {{"status", c.to}});
      EXPECT_EQ(r.status, 409) << c.to;
      EXPECT_EQ(r.json()["errorCode"], "INVALID_TRANSITION");
      EXPECT_FALSE(r.json()["message"].get<std::string>().empty());
    }
  }
  // From approved nothing moves.
  const auto [task, assignment] = assignToMember(org);
  walk(org.member, assignment, {"accepted", "in_progress", "submitted"});
  walk(org.manager, assignment, {"approved"});
  for (const char* to : {"accepted", "in_progress", "submitted", "rejected", "approved"}) {
    EXPECT_EQ(org.manager.patch("/api/v1/assignments/" + assignment, {{"status", to}}).status, 409) << to;
  }
}

TEST(Assignments, EachMoveBelongsToTheAssigneeOrToTheReviewer) {
  Organisations org;
  const auto [task, assignment] = assignToMember(org);
  const std::string path = "/api/v1/assignments/" + assignment;
  EXPECT_EQ(org.manager.patch(path, {{"status", "accepted"}}).status, 403);  // accepting is the assignee's
  EXPECT_EQ(org.admin.patch(path, {{"status", "rejected"}}).status, 403);
  walk(org.member, assignment, {"accepted", "in_progress", "submitted"});
  EXPECT_EQ(org.member.patch(path, {{"status", "approved"}}).status, 403);  // no approving one's own work
  EXPECT_EQ(org.member.del(path).status, 403);
  EXPECT_EQ(org.manager.get("/api/v1/tasks/" + task + "/assignments").json()["data"][0]["status"], "submitted");
  EXPECT_EQ(org.manager.del(path).status, 200);
  EXPECT_EQ(org.manager.get("/api/v1/tasks/" + task + "/assignments").json()["data"], Json::array());
  EXPECT_EQ(org.manager.del(path).status, 404);
}

TEST(Assignments, BadBodiesAndOtherOrganisationsAreRefused) {
  Organisations org;
  const auto [task, assignment] = assignToMember(org);
  const std::string create = "/api/v1/tasks/" + task + "/assignments";
  const struct {
    Json body;
    const char* field;
  } bad[] = {
      {Json::object(), "assigneeId"},
      {{{"assigneeId", "nobody"}}, "assigneeId"},
      {{{"assigneeId", org.strangerSession.userPublicId}}, "assigneeId"},
      {{{"assigneeId", org.memberSession.userPublicId}, {"dueAtUtc", "friday"}}, "dueAtUtc"},
      {{{"assigneeId", org.memberSession.userPublicId}, {"comment", 3}}, "comment"},
      {{{"assigneeId", org.memberSession.userPublicId}, {"priority", "high"}}, "priority"},
  };
  for (const auto& c : bad) {
    const auto r = org.manager.post(create, c.body);
    EXPECT_EQ(r.status, 400) << c.body.dump();
    EXPECT_TRUE(r.json()["details"].contains(c.field)) << r.body;
  }
  const auto move = org.member.patch("/api/v1/assignments/" + assignment, {{"status", "done"}});
  EXPECT_EQ(move.status, 400);
  EXPECT_TRUE(move.json()["details"].contains("status"));

  auto& s = org.stranger;
  EXPECT_EQ(s.get(create).status, 404);
  EXPECT_EQ(s.post(create, {{"assigneeId", org.strangerSession.userPublicId}}).status, 404);
  EXPECT_EQ(s.patch("/api/v1/assignments/" + assignment, {{"status", "accepted"}}).status, 404);
  EXPECT_EQ(s.del("/api/v1/assignments/" + assignment).status, 404);
  EXPECT_EQ(org.manager.get(create).json()["data"].size(), 1u);
}
