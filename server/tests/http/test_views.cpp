// Saved views: the configuration kept as the very text sent, one default per owner and scope, views
// seen and changed by their owner only; and the working context kept whole in the preferences.
#include <gtest/gtest.h>

#include "work_support.h"

using namespace vorandell::testing;

namespace {

const Json kBoard = {{"type", "board"}, {"groupBy", "status"}};

Json viewBody(const std::string& scope, const std::string& name, bool isDefault, const Json& config = kBoard) {
  return {{"scope", scope}, {"name", name}, {"isDefault", isDefault}, {"config", config}};
}

Json viewsOf(Client& client, const std::string& scope) {
  const auto r = client.get("/api/v1/views?scope=" + scope);
  EXPECT_EQ(r.status, 200) << r.body;
  return r.json()["data"];
}

// name → isDefault, in list order.
std::vector<std::pair<std::string, bool>> defaultsOf(Client& client, const std::string& scope) {
  std::vector<std::pair<std::string, bool>> out;
  for (const auto& view : viewsOf(client, scope)) out.emplace_back(view["name"], view["isDefault"]);
  return out;
}

}  // namespace

TEST(Views, TheConfigurationComesBackAsTheVeryTextSent) {
  Organisations org;
  const std::string configs[] = {
      R"({"type":"list","groupBy":"date","sort":{"field":"dueAtUtc","direction":"asc"},"filters":{},"columns":[]})",
      R"({"groupBy":"tag","type":"board","columns":[],"filters":{},"sort":{"direction":"asc","field":"dueAtUtc"}})",
      R"({ "type" : "table",
  "groupBy":"none", "columns":[{"id":"due","hidden":true}], "zoom":1.50, "big":1e2, "neg":-0.0 })",
      R"({"type":"timeline","groupBy":"assignee","label":"Vista \u00f1 ñ \/ \"quoted\" {not a brace}","deep":{"z":[1,{"b":null,"a":[[]]}]}})",
  };
  for (const auto& config : configs) {
    const std::string body = R"({"scope":"tasks","name":"V","config":)" + config + R"(,"isDefault":false})";
    const auto created = org.member.send("POST", "/api/v1/views", body, {});
    ASSERT_EQ(created.status, 201) << created.body;
    EXPECT_NE(created.body.find("\"config\":" + config), std::string::npos) << created.body;
    EXPECT_EQ(created.json()["data"]["config"], Json::parse(config));
    const auto listed = org.member.get("/api/v1/views?scope=tasks");
    EXPECT_NE(listed.body.find("\"config\":" + config + "}"), std::string::npos) << listed.body;
  }
  // Renaming or making default leaves the text as it was.
  const auto id = viewsOf(org.member, "tasks")[2]["publicId"].get<std::string>();
  EXPECT_NE(org.member.patch("/api/v1/views/" + id, {{"name", "  Tabla  "}}).body.find("\"config\":" + configs[2]),
            std::string::npos);
  const auto made = org.member.post("/api/v1/views/" + id + "/default", Json::object());
  EXPECT_NE(made.body.find("\"config\":" + configs[2]), std::string::npos) << made.body;
  EXPECT_EQ(made.json()["data"]["name"], "Tabla");
  EXPECT_EQ(made.json()["data"]["isOwner"], true);
  EXPECT_EQ(made.json()["data"]["scope"], "tasks");
}

TEST(Views, EachOwnerHasAtMostOneDefaultPerScope) {
  Organisations org;
  auto& m = org.member;
  const auto a = create(m, "/api/v1/views", viewBody("tasks", "A", true));
  const auto b = create(m, "/api/v1/views", viewBody("tasks", "B", true));
  create(m, "/api/v1/views", viewBody("tasks", "C", false));
  create(m, "/api/v1/views", viewBody("reminders", "R", true));
  create(org.manager, "/api/v1/views", viewBody("tasks", "Manager's", true));
  using D = std::vector<std::pair<std::string, bool>>;
  EXPECT_EQ(defaultsOf(m, "tasks"), (D{{"A", false}, {"B", true}, {"C", false}}));

  const auto made = m.post("/api/v1/views/" + a + "/default", Json::object());
  ASSERT_EQ(made.status, 200) << made.body;
  EXPECT_EQ(made.json()["data"]["isDefault"], true);
  EXPECT_EQ(defaultsOf(m, "tasks"), (D{{"A", true}, {"B", false}, {"C", false}}));
  EXPECT_EQ(m.post("/api/v1/views/" + a + "/default", Json::object()).status, 200);  // already the default
  EXPECT_EQ(defaultsOf(m, "tasks"), (D{{"A", true}, {"B", false}, {"C", false}}));
  // Other scopes and other owners keep theirs.
  EXPECT_EQ(defaultsOf(m, "reminders"), (D{{"R", true}}));
  EXPECT_EQ(defaultsOf(org.manager, "tasks"), (D{{"Manager's", true}}));

  EXPECT_EQ(m.del("/api/v1/views/" + a).status, 200);
  EXPECT_EQ(defaultsOf(m, "tasks"), (D{{"B", false}, {"C", false}}));
  EXPECT_EQ(m.del("/api/v1/views/" + a).status, 404);
  EXPECT_EQ(m.patch("/api/v1/views/" + b, {{"name", "B2"}}).json()["data"]["isDefault"], false);
}

TEST(Views, AViewIsSeenAndChangedByItsOwnerOnly) {
  Organisations org;
  const auto mine = create(org.member, "/api/v1/views", viewBody("reminders", "Mine", true));
  const std::string unknown = "00000000-0000-4000-8000-000000000000";
  for (auto* other : {&org.manager, &org.owner, &org.stranger}) {
    EXPECT_EQ(viewsOf(*other, "reminders"), Json::array());
    const struct {
      const char* method;
      std::string suffix;
      Json body;
    } calls[] = {{"PATCH", "", {{"name", "Taken"}}}, {"POST", "/default", Json::object()}, {"DELETE", "", nullptr}};
    for (const auto& call : calls) {
      const std::string body = call.body.is_null() ? "" : call.body.dump();
      const auto theirs = other->send(call.method, "/api/v1/views/" + mine + call.suffix, body, {});
      const auto nowhere = other->send(call.method, "/api/v1/views/" + unknown + call.suffix, body, {});
      EXPECT_EQ(theirs.status, 404) << call.method << call.suffix;
      EXPECT_EQ(theirs.json(), nowhere.json()) << call.method << call.suffix;
    }
  }
  const auto views = viewsOf(org.member, "reminders");
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0]["name"], "Mine");
  EXPECT_EQ(views[0]["isDefault"], true);
}

TEST(Views, BadRequestsAreRefusedFieldByField) {
  Organisations org;
  auto& m = org.member;
  const auto id = create(m, "/api/v1/views", viewBody("tasks", "Kept", false));
  // A configuration of exactly `bytes` bytes of JSON text.
  const auto sized = [](std::size_t bytes) {
    const std::string start = R"({"type":"list","groupBy":"none","pad":")", end = R"("})";
    return Json::parse(start + std::string(bytes - start.size() - end.size(), 'x') + end);
  };
  expectRefusedOnField(m, {
      {"GET", "/api/v1/views", nullptr, "scope"},
      {"GET", "/api/v1/views?scope=calendar", nullptr, "scope"},
      {"POST", "/api/v1/views", {{"name", "V"}, {"config", kBoard}}, "scope"},
      {"POST", "/api/v1/views", viewBody("inbox", "V", false), "scope"},
      {"POST", "/api/v1/views", viewBody("tasks", "   ", false), "name"},
      {"POST", "/api/v1/views", viewBody("tasks", std::string(101, 'n'), false), "name"},
      {"POST", "/api/v1/views", {{"scope", "tasks"}, {"name", "V"}, {"config", kBoard}, {"isDefault", "yes"}}, "isDefault"},
      {"POST", "/api/v1/views", {{"scope", "tasks"}, {"name", "V"}}, "config"},
      {"POST", "/api/v1/views", viewBody("tasks", "V", false, Json::array({kBoard})), "config"},
      {"POST", "/api/v1/views", viewBody("tasks", "V", false, R"({"type":"list","groupBy":"none"})"), "config"},
      {"POST", "/api/v1/views", viewBody("tasks", "V", false, {{"groupBy", "none"}}), "config"},
      {"POST", "/api/v1/views", viewBody("tasks", "V", false, {{"type", "kanban"}, {"groupBy", "none"}}), "config"},
      {"POST", "/api/v1/views", viewBody("tasks", "V", false, {{"type", "list"}, {"groupBy", "colour"}}), "config"},
      {"POST", "/api/v1/views", viewBody("tasks", "V", false, {{"type", "list"}, {"groupBy", 3}}), "config"},
      {"POST", "/api/v1/views", viewBody("tasks", "V", false, sized(8193)), "config"},
      {"POST", "/api/v1/views", {{"scope", "tasks"}, {"name", "V"}, {"config", kBoard}, {"shared", true}}, "shared"},
      {"PATCH", "/api/v1/views/" + id, {{"name", ""}}, "name"},
      {"PATCH", "/api/v1/views/" + id, {{"name", "V"}, {"config", kBoard}}, "config"},
      {"PATCH", "/api/v1/views/" + id, {{"name", "V"}, {"isDefault", true}}, "isDefault"},
      {"POST", "/api/v1/views/" + id + "/default", {{"scope", "tasks"}}, "scope"},
  });
  EXPECT_EQ(defaultsOf(m, "tasks"), (std::vector<std::pair<std::string, bool>>{{"Kept", false}}));
  EXPECT_EQ(m.post("/api/v1/views", viewBody("tasks", std::string(100, 'n'), false, sized(8192))).status, 201);
  // A repeated member: the last one is the one checked and stored.
  const std::string object = R"({"type":"list","groupBy":"none"})";
  const auto lastIsText = m.send("POST", "/api/v1/views", R"({"scope":"tasks","name":"V","config":)" + object + R"(,"config":"x"})", {});
  EXPECT_EQ(lastIsText.status, 400);
  EXPECT_TRUE(lastIsText.json()["details"].contains("config")) << lastIsText.body;
  const auto lastIsObject = m.send("POST", "/api/v1/views", R"({"scope":"tasks","name":"V","config":"x","config":)" + object + "}", {});
  EXPECT_EQ(lastIsObject.status, 201) << lastIsObject.body;
  EXPECT_NE(lastIsObject.body.find("\"config\":" + object), std::string::npos) << lastIsObject.body;
}

TEST(Views, TheWorkingContextIsKeptWholeAsSent) {
  Organisations org;
  auto& m = org.member;
  const auto tasksView = create(m, "/api/v1/views", viewBody("tasks", "Board", false));
  const auto remindersView = create(m, "/api/v1/views", viewBody("reminders", "List", false));
  const auto preferences = [&] { return m.get("/api/v1/me").json()["data"]["preferences"]; };
  EXPECT_EQ(preferences()["activeViews"], Json::object());

  // The client sends the whole map, merged: both scopes are kept.
  ASSERT_EQ(m.put("/api/v1/me/preferences", {{"activeViews", {{"tasks", tasksView}, {"reminders", remindersView}}}}).status, 200);
  EXPECT_EQ(preferences()["activeViews"], Json({{"tasks", tasksView}, {"reminders", remindersView}}));
  ASSERT_EQ(m.put("/api/v1/me/preferences", {{"activeViews", {{"tasks", ""}, {"reminders", remindersView}}}}).status, 200);
  EXPECT_EQ(preferences()["activeViews"], Json({{"tasks", ""}, {"reminders", remindersView}}));
  // A map of one scope replaces the map: the other scope's entry is not kept behind the client's back.
  ASSERT_EQ(m.put("/api/v1/me/preferences", {{"activeViews", {{"tasks", tasksView}}}}).status, 200);
  EXPECT_EQ(preferences()["activeViews"], Json({{"tasks", tasksView}}));

  const Json context = {{"groupId", nullptr}, {"teamId", "t-1"}, {"view", "board"}};
  ASSERT_EQ(m.put("/api/v1/me/preferences", {{"activeContext", context}}).status, 200);
  EXPECT_EQ(preferences()["activeContext"], context);
  EXPECT_EQ(preferences()["activeViews"], Json({{"tasks", tasksView}}));
  ASSERT_EQ(m.put("/api/v1/me/preferences", {{"activeContext", nullptr}}).status, 200);
  EXPECT_EQ(preferences()["activeContext"], nullptr);
}
