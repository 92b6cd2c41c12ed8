// Tags: one list per organisation, names unique ignoring letter case, removed from every item when
// deleted, and only the organisation's own tags on its items.
#include <gtest/gtest.h>

#include "work_support.h"

using namespace vorandell::testing;

namespace {

Json tagsOf(Client& client) {
  const auto r = client.get("/api/v1/tags");
  EXPECT_EQ(r.status, 200) << r.body;
  return r.json()["data"];
}

Json tag(const std::string& id, const std::string& name, const Json& color) {
  return {{"publicId", id}, {"name", name}, {"color", color}};
}

}  // namespace

TEST(Tags, AreListedByNameIgnoringCaseAndChangedFieldByField) {
  Organisations org;
  auto& m = org.member;
  const auto urgent = tagOf(m, "urgent");
  const auto client = create(m, "/api/v1/tags", {{"name", "  Cliente  "}, {"color", "#0b6bcb"}});
  const auto low = tagOf(org.manager, "Bajo", "#2f9e6f");
  EXPECT_EQ(tagsOf(m), Json::array({tag(low, "Bajo", "#2f9e6f"), tag(client, "Cliente", "#0b6bcb"), tag(urgent, "urgent", nullptr)}));

  const std::string path = "/api/v1/tags/" + client;
  auto r = m.patch(path, {{"name", "Clientes"}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.json()["data"], tag(client, "Clientes", "#0b6bcb"));
  EXPECT_EQ(m.patch(path, {{"color", "#E8710A"}}).json()["data"], tag(client, "Clientes", "#E8710A"));
  EXPECT_EQ(m.patch(path, {{"name", "Cuentas"}, {"color", nullptr}}).json()["data"], tag(client, "Cuentas", nullptr));
  EXPECT_EQ(tagsOf(org.owner)[1], tag(client, "Cuentas", nullptr));
}

TEST(Tags, ANameTakenInAnyLetterCaseIsAConflictWithinTheOrganisationOnly) {
  Organisations org;
  auto& m = org.member;
  const auto urgent = tagOf(m, "Urgente");
  tagOf(m, "Ñandú");
  const auto other = tagOf(m, "Otro");
  const struct {
    std::string sent, named;  // the message names the trimmed name as sent
  } taken[] = {{"urgente", "urgente"}, {"URGENTE", "URGENTE"}, {"  Urgente ", "Urgente"}, {"ñANDÚ", "ñANDÚ"}, {"ÑANDÚ", "ÑANDÚ"}};
  for (const auto& c : taken) {
    const auto r = m.post("/api/v1/tags", {{"name", c.sent}});
    EXPECT_EQ(r.status, 409) << c.sent;
    EXPECT_EQ(r.json()["errorCode"], "TAG_NAME_TAKEN") << c.sent;
    EXPECT_NE(r.json()["message"].get<std::string>().find("\"" + c.named + "\""), std::string::npos) << r.body;
  }
  EXPECT_EQ(m.patch("/api/v1/tags/" + other, {{"name", "URGENTE"}}).status, 409);
  // A tag may change the case of its own name.
  EXPECT_EQ(m.patch("/api/v1/tags/" + urgent, {{"name", "URGENTE"}}).json()["data"]["name"], "URGENTE");
  EXPECT_EQ(tagsOf(m).size(), 3u);
  // Accents are not letter case: a different name.
  EXPECT_EQ(m.post("/api/v1/tags", {{"name", "Nandu"}}).status, 201);
  // Another organisation has its own names.
  EXPECT_EQ(org.stranger.post("/api/v1/tags", {{"name", "urgente"}}).status, 201);
}

TEST(Tags, BadBodiesAreRefusedFieldByField) {
  Organisations org;
  const auto id = tagOf(org.member, "Existing");
  expectRefusedOnField(org.member, {
      {"POST", "/api/v1/tags", Json::object(), "name"},
      {"POST", "/api/v1/tags", {{"name", "   "}}, "name"},
      {"POST", "/api/v1/tags", {{"name", std::string(101, 'n')}}, "name"},
      {"POST", "/api/v1/tags", {{"name", 5}}, "name"},
      {"POST", "/api/v1/tags", {{"name", "A"}, {"color", "red"}}, "color"},
      {"POST", "/api/v1/tags", {{"name", "A"}, {"color", "#abc"}}, "color"},
      {"POST", "/api/v1/tags", {{"name", "A"}, {"color", "#12345g"}}, "color"},
      {"POST", "/api/v1/tags", {{"name", "A"}, {"shared", true}}, "shared"},
      {"PATCH", "/api/v1/tags/" + id, {{"name", ""}}, "name"},
      {"PATCH", "/api/v1/tags/" + id, {{"color", "#1234567"}}, "color"},
  });
  EXPECT_EQ(tagsOf(org.member), Json::array({tag(id, "Existing", nullptr)}));
  EXPECT_EQ(org.member.post("/api/v1/tags", {{"name", std::string(100, 'n')}}).status, 201);
}

TEST(Tags, DeletingATagStripsItFromEveryItemOfTheOrganisation) {
  Organisations org;
  const auto doomed = tagOf(org.member, "Temporal");
  const auto kept = tagOf(org.member, "Fijo");
  // Items the deleting member takes no part in lose the tag too.
  const auto task = create(org.manager, "/api/v1/tasks", taskBody("Manager's", {{"tagIds", {doomed, kept}}}));
  const auto reminder = create(org.admin, "/api/v1/reminders", taskBody("Admin's", {{"tagIds", {doomed}}}));
  EXPECT_EQ(listOf(org.manager, "/api/v1/tasks/mine?tagIds=" + doomed)["meta"]["totalItems"], 1);

  EXPECT_EQ(org.member.del("/api/v1/tags/" + doomed).status, 200);
  EXPECT_EQ(org.member.del("/api/v1/tags/" + doomed).status, 404);
  EXPECT_EQ(org.manager.get("/api/v1/tasks/" + task).json()["data"]["tags"], Json::array({tag(kept, "Fijo", nullptr)}));
  EXPECT_EQ(org.admin.get("/api/v1/reminders/" + reminder).json()["data"]["tags"], Json::array());
  EXPECT_EQ(listOf(org.manager, "/api/v1/tasks/mine?tagIds=" + doomed)["meta"]["totalItems"], 0);
  EXPECT_EQ(tagsOf(org.owner), Json::array({tag(kept, "Fijo", nullptr)}));
  // The deleted id can no longer be put on an item.
  const auto r = org.manager.patch("/api/v1/tasks/" + task, {{"tagIds", {doomed}}});
  EXPECT_EQ(r.status, 400);
  EXPECT_TRUE(r.json()["details"].contains("tagIds"));
}

TEST(Tags, ItemsShowTheCurrentNameAndColourAndRefuseTagsOfOtherOrganisations) {
  Organisations org;
  auto& m = org.member;
  const auto zeta = tagOf(m, "zeta");
  const auto alpha = tagOf(m, "Alpha", "#3b52c4");
  const auto task = create(m, "/api/v1/tasks", taskBody("Task", {{"tagIds", {zeta, alpha, zeta}}}));
  const auto reminder = create(m, "/api/v1/reminders", taskBody("Reminder", {{"tagIds", {zeta}}}));
  EXPECT_EQ(m.get("/api/v1/tasks/" + task).json()["data"]["tags"],
            Json::array({tag(alpha, "Alpha", "#3b52c4"), tag(zeta, "zeta", nullptr)}));

  ASSERT_EQ(m.patch("/api/v1/tags/" + zeta, {{"name", "Beta"}, {"color", "#7c6bd6"}}).status, 200);
  EXPECT_EQ(itemIn(m, "/api/v1/tasks/mine", task)["tags"][1], tag(zeta, "Beta", "#7c6bd6"));
  EXPECT_EQ(itemIn(m, "/api/v1/reminders/mine", reminder)["tags"], Json::array({tag(zeta, "Beta", "#7c6bd6")}));

  // Another organisation's tag is refused exactly like a tag that does not exist, and leaves the item as it was.
  const auto foreign = tagOf(org.stranger, "Secret");
  const std::string unknown = "00000000-0000-4000-8000-000000000000";
  for (const auto& base : {std::string("/api/v1/tasks"), std::string("/api/v1/reminders")}) {
    const auto withForeign = m.post(base, taskBody("x", {{"tagIds", {alpha, foreign}}}));
    const auto withUnknown = m.post(base, taskBody("x", {{"tagIds", {alpha, unknown}}}));
    EXPECT_EQ(withForeign.status, 400) << base;
    EXPECT_TRUE(withForeign.json()["details"].contains("tagIds")) << withForeign.body;
    EXPECT_EQ(withForeign.json(), withUnknown.json()) << base;
    EXPECT_EQ(withForeign.body.find("Secret"), std::string::npos);
  }
  EXPECT_EQ(m.patch("/api/v1/tasks/" + task, {{"tagIds", {foreign}}}).status, 400);
  EXPECT_EQ(m.get("/api/v1/tasks/" + task).json()["data"]["tags"].size(), 2u);
  EXPECT_EQ(listOf(m, "/api/v1/tasks/mine?tagIds=" + foreign)["meta"]["totalItems"], 0);
  EXPECT_EQ(listOf(org.stranger, "/api/v1/tasks/mine")["meta"]["totalItems"], 0);
  // Stripping every tag.
  EXPECT_EQ(m.patch("/api/v1/tasks/" + task, {{"tagIds", Json::array()}}).json()["data"]["tags"], Json::array());
}
