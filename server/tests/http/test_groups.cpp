// Spaces (the API's groups): listing, administration by the organising roles, and what deleting
// one does to its work.
#include <gtest/gtest.h>

#include "work_support.h"

using namespace vorandell::testing;

TEST(Groups, OrganisersCreateChangeAndDeleteSpacesEveryoneLists) {
  Organisations org;
  const auto created = org.manager.post(
      "/api/v1/groups", {{"name", "  Marketing  "}, {"description", "   "}, {"color", "#0b6bcb"}, {"defaultViewType", "board"}});
  ASSERT_EQ(created.status, 201) << created.body;
  const auto space = created.json()["data"];
  EXPECT_EQ(space["name"], "Marketing");
  EXPECT_EQ(space["description"], nullptr);
  EXPECT_EQ(space["color"], "#0b6bcb");
  EXPECT_EQ(space["defaultViewType"], "board");
  const std::string id = space["publicId"];
  EXPECT_EQ(org.owner.post("/api/v1/groups", {{"name", "Accounts"}}).json()["data"]["defaultViewType"], "list");

  const auto listed = org.member.get("/api/v1/groups").json()["data"];
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0]["name"], "Accounts");
  EXPECT_EQ(listed[1]["publicId"], id);

  const auto changed = org.admin.patch("/api/v1/groups/" + id, {{"description", " Campaigns "}, {"color", nullptr}});
  EXPECT_EQ(changed.status, 200);
  EXPECT_EQ(changed.json()["data"]["description"], "Campaigns");
  EXPECT_EQ(changed.json()["data"]["color"], nullptr);
  EXPECT_EQ(changed.json()["data"]["name"], "Marketing");

  // Deleting a space leaves its work without a space.
  const auto task = create(org.manager, "/api/v1/tasks", taskBody("Launch", {{"groupId", id}}));
  EXPECT_EQ(itemIn(org.manager, "/api/v1/tasks/mine", task)["groupId"], id);
  EXPECT_EQ(org.manager.del("/api/v1/groups/" + id).status, 200);
  EXPECT_EQ(itemIn(org.manager, "/api/v1/tasks/mine", task)["groupId"], nullptr);
  EXPECT_EQ(org.manager.del("/api/v1/groups/" + id).status, 404);
}

TEST(Groups, MembersStartSpacesAndTeamsButOnlyOrganisersChangeThemAndBadBodiesAreRefused) {
  Organisations org;
  // Rights per role: [path, creating role allowed?] for a member; the organising roles always may.
  for (const char* path : {"/api/v1/groups", "/api/v1/teams"}) {
    const auto mine = org.member.post(path, {{"name", "Mine"}});
    ASSERT_EQ(mine.status, 201) << path << " " << mine.body;
    const std::string own = mine.json()["data"]["publicId"];
    EXPECT_EQ(org.member.patch(std::string(path) + "/" + own, {{"name", "Renamed"}}).status, 403) << path;
    EXPECT_EQ(org.member.del(std::string(path) + "/" + own).status, 403) << path;
    EXPECT_EQ(org.manager.del(std::string(path) + "/" + own).status, 200) << path;
  }
  const std::string team = org.owner.post("/api/v1/teams", {{"name", "Night"}}).json()["data"]["publicId"];
  EXPECT_EQ(org.member.post("/api/v1/teams/" + team + "/members", {{"userId", org.memberSession.userPublicId}}).status, 403);
  const std::string id = org.owner.post("/api/v1/groups", {{"name", "Ops"}}).json()["data"]["publicId"];

  const struct {
    Json body;
    const char* field;
  } bad[] = {
      {Json::object(), "name"},
      {{{"name", " "}}, "name"},
      {{{"name", std::string(121, 'x')}}, "name"},
      {{{"name", "x"}, {"description", std::string(501, 'x')}}, "description"},
      {{{"name", "x"}, {"color", "blue"}}, "color"},
      {{{"name", "x"}, {"color", "#12345"}}, "color"},
      {{{"name", "x"}, {"defaultViewType", "calendar"}}, "defaultViewType"},
      {{{"name", "x"}, {"owner", "me"}}, "owner"},
  };
  for (const auto& c : bad) {
    const auto r = org.owner.post("/api/v1/groups", c.body);
    EXPECT_EQ(r.status, 400) << c.body.dump();
    EXPECT_TRUE(r.json()["details"].contains(c.field)) << r.body;
  }
  EXPECT_EQ(org.owner.patch("/api/v1/groups/" + id, {{"name", ""}}).status, 400);
  EXPECT_EQ(org.member.get("/api/v1/groups").json()["data"].size(), 1u);
}

TEST(Groups, DeletingASpaceOrTeamDropsItFromWorkingContextsAndSavedViews) {
  Organisations org;
  const std::string space = org.owner.post("/api/v1/groups", {{"name", "Ops"}}).json()["data"]["publicId"];
  const std::string kept = org.owner.post("/api/v1/groups", {{"name", "Sales"}}).json()["data"]["publicId"];
  const std::string team = org.owner.post("/api/v1/teams", {{"name", "Night"}}).json()["data"]["publicId"];
  ASSERT_EQ(org.member.put("/api/v1/me/preferences", {{"activeContext", {{"groupId", space}, {"teamId", team}, {"view", "board"}}}}).status, 200);
  ASSERT_EQ(org.manager.put("/api/v1/me/preferences", {{"activeContext", {{"groupId", kept}, {"teamId", nullptr}, {"view", nullptr}}}}).status, 200);
  const auto view = org.member.post("/api/v1/views", {{"scope", "tasks"}, {"name", "Mine in Ops"},
                                                       {"config", {{"type", "list"}, {"groupBy", "none"}, {"filters", {{"groupId", space}, {"teamId", team}}}}}});
  ASSERT_EQ(view.status, 201) << view.body;

  ASSERT_EQ(org.owner.del("/api/v1/groups/" + space).status, 200);
  ASSERT_EQ(org.owner.del("/api/v1/teams/" + team).status, 200);
  EXPECT_EQ(org.member.get("/api/v1/me").json()["data"]["preferences"]["activeContext"], Json({{"groupId", nullptr}, {"teamId", nullptr}, {"view", "board"}}));
  EXPECT_EQ(org.manager.get("/api/v1/me").json()["data"]["preferences"]["activeContext"]["groupId"], kept);
  const auto views = org.member.get("/api/v1/views?scope=tasks").json()["data"];
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0]["config"]["filters"], Json::object());
}

TEST(Groups, AnotherOrganisationsSpacesAreNeitherListedNorReachable) {
  Organisations org;
  const std::string id = org.owner.post("/api/v1/groups", {{"name", "Ops"}}).json()["data"]["publicId"];
  auto& s = org.stranger;
  EXPECT_EQ(s.get("/api/v1/groups").json()["data"], Json::array());
  EXPECT_EQ(s.patch("/api/v1/groups/" + id, {{"name", "Ours"}}).status, 404);
  EXPECT_EQ(s.del("/api/v1/groups/" + id).status, 404);
  const auto r = s.post("/api/v1/tasks", taskBody("x", {{"groupId", id}}));
  EXPECT_EQ(r.status, 400);
  EXPECT_TRUE(r.json()["details"].contains("groupId"));
}
