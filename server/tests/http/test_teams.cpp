// Teams with their members and presence, and the member directory.
#include <gtest/gtest.h>

#include "work_support.h"

using namespace vorandell::testing;

namespace {
Json teamNamed(Client& client, const std::string& name) {
  const auto teams = client.get("/api/v1/teams").json();
  for (const auto& team : teams["data"]) {
    if (team["name"] == name) return team;
  }
  return nullptr;
}
}  // namespace

TEST(Teams, OrganisersManageTeamsAndTheirMembersWithPresence) {
  Organisations org;
  const auto created = org.manager.post("/api/v1/teams", {{"name", " Support "}, {"description", "Front line"}});
  ASSERT_EQ(created.status, 201) << created.body;
  const std::string id = created.json()["data"]["publicId"];
  EXPECT_EQ(created.json()["data"]["name"], "Support");
  EXPECT_EQ(created.json()["data"]["members"], Json::array());
  EXPECT_EQ(created.json()["data"]["memberCount"], 0);

  const std::string members = "/api/v1/teams/" + id + "/members";
  EXPECT_EQ(org.manager.post(members, {{"userId", org.memberSession.userPublicId}}).status, 200);
  EXPECT_EQ(org.manager.post(members, {{"userId", org.adminSession.userPublicId}}).status, 200);
  EXPECT_EQ(org.manager.post(members, {{"userId", org.memberSession.userPublicId}}).status, 200);  // already in

  auto team = teamNamed(org.member, "Support");
  EXPECT_EQ(team["memberCount"], 2);
  ASSERT_EQ(team["members"].size(), 2u);
  EXPECT_EQ(team["members"][0]["email"], "admin@example.com");
  EXPECT_EQ(team["members"][1]["email"], "member@example.com");
  // Both have a live session; signing out ends it.
  EXPECT_EQ(team["members"][0]["isOnline"], true);
  EXPECT_EQ(team["members"][1]["isOnline"], true);
  EXPECT_EQ(org.admin.post("/api/v1/auth/logout").status / 100, 2);
  team = teamNamed(org.member, "Support");
  EXPECT_EQ(team["members"][0]["isOnline"], false);

  EXPECT_EQ(org.owner.patch("/api/v1/teams/" + id, {{"color", "#d32f2f"}}).json()["data"]["color"], "#d32f2f");
  EXPECT_EQ(org.manager.del(members + "/" + org.adminSession.userPublicId).status, 200);
  EXPECT_EQ(org.manager.del(members + "/" + org.adminSession.userPublicId).status, 404);
  EXPECT_EQ(teamNamed(org.member, "Support")["memberCount"], 1);

  // Deleting a team leaves its work without a team.
  const auto task = create(org.manager, "/api/v1/tasks", taskBody("Triage", {{"teamId", id}}));
  EXPECT_EQ(org.manager.del("/api/v1/teams/" + id).status, 200);
  EXPECT_EQ(itemIn(org.manager, "/api/v1/tasks/mine", task)["teamId"], nullptr);
  EXPECT_EQ(org.manager.get("/api/v1/teams").json()["data"], Json::array());
}

TEST(Teams, MembersStartTeamsButCannotOrganiseThemAndBadRequestsAreRefused) {
  Organisations org;
  EXPECT_EQ(org.member.post("/api/v1/teams", {{"name", "Mine"}}).status, 201);
  const std::string id = org.owner.post("/api/v1/teams", {{"name", "Ops"}}).json()["data"]["publicId"];
  const std::string members = "/api/v1/teams/" + id + "/members";
  EXPECT_EQ(org.member.post(members, {{"userId", org.memberSession.userPublicId}}).status, 403);
  EXPECT_EQ(org.member.patch("/api/v1/teams/" + id, {{"name", "x"}}).status, 403);
  EXPECT_EQ(org.member.del("/api/v1/teams/" + id).status, 403);

  for (const Json& body : {Json::object(), Json{{"name", ""}}, Json{{"name", "x"}, {"color", "red"}},
                           Json{{"name", "x"}, {"defaultViewType", "list"}}}) {
    EXPECT_EQ(org.owner.post("/api/v1/teams", body).status, 400) << body.dump();
  }
  for (const Json& body : {Json::object(), Json{{"userId", "nobody"}}, Json{{"userId", org.strangerSession.userPublicId}}}) {
    const auto r = org.owner.post(members, body);
    EXPECT_EQ(r.status, 400) << body.dump();
    EXPECT_TRUE(r.json()["details"].contains("userId"));
  }
  auto& s = org.stranger;
  EXPECT_EQ(s.get("/api/v1/teams").json()["data"], Json::array());
  EXPECT_EQ(s.patch("/api/v1/teams/" + id, {{"name", "Ours"}}).status, 404);
  EXPECT_EQ(s.post("/api/v1/teams/" + id + "/members", {{"userId", org.strangerSession.userPublicId}}).status, 404);
  EXPECT_EQ(s.del("/api/v1/teams/" + id).status, 404);
  EXPECT_EQ(teamNamed(org.owner, "Ops")["memberCount"], 0);
}

TEST(Directory, ListsTheActiveMembersOfTheOrganisationWithPresence) {
  Organisations org;
  const auto r = org.member.get("/api/v1/users/directory");
  ASSERT_EQ(r.status, 200);
  std::vector<std::string> emails;
  const auto members = r.json();
  for (const auto& m : members["data"]) {
    emails.push_back(m["email"]);
    EXPECT_TRUE(m.contains("avatarUrl"));
    EXPECT_EQ(m["isOnline"], true);
  }
  // In name order: Adam Admin, Mario Member, Marta Manager, Olivia Owner.
  EXPECT_EQ(emails, (std::vector<std::string>{"admin@example.com", "member@example.com", "manager@example.com",
                                              "owner@example.com"}));
  const auto others = org.stranger.get("/api/v1/users/directory").json()["data"];
  ASSERT_EQ(others.size(), 1u);
  EXPECT_EQ(others[0]["email"], "stranger@example.org");
  EXPECT_EQ(Client(org.service.baseUrl()).get("/api/v1/users/directory").status, 401);
}
