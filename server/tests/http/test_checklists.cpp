// A task's checklist: its operations, the one-field-group rule, locking modes and who may tick.
#include <gtest/gtest.h>

#include <algorithm>

#include "work_support.h"

using namespace vorandell::testing;
using V = std::vector<std::string>;

namespace {
// Fetches the checklist anew and returns its titles in the order the server lists them, so an
// expectation on the result checks order as well as content. The client must be allowed to read
// the task, because the loop expects a reply with a data array.
V checklistTitles(Client& client, const std::string& task) {
  V titles;
  const auto list = client.get("/api/v1/tasks/" + task + "/checklist").json();
  for (const auto& item : list["data"]) titles.push_back(item["title"]);
  return titles;
}
}  // namespace

// The steps share one list and some read items by index, so the order after the move matters:
// Pack, Label, Ship becomes Label boxes, Ship, Pack.
TEST(Checklists, AddRenameReorderDeleteAndTheTaskCountsFollow) {
  Organisations org;
  auto& m = org.manager;
  const auto task = create(m, "/api/v1/tasks", taskBody("Move office"));
  const std::string base = "/api/v1/tasks/" + task + "/checklist";
  // The title is sent with spaces around it and must come back trimmed.
  const auto a = create(m, base, {{"title", "  Pack  "}});
  const auto b = create(m, base, {{"title", "Label"}});
  const auto c = create(m, base, {{"title", "Ship"}});
  EXPECT_EQ(checklistTitles(m, task), (V{"Pack", "Label", "Ship"}));

  EXPECT_EQ(m.patch(base + "/" + b, {{"title", "Label boxes"}}).status, 200);
  // Position 3.5 lies beyond the third item, so the first item goes to the end. A fraction is a
  // valid position.
  EXPECT_EQ(m.post(base + "/reorder", {{"itemId", a}, {"position", 3.5}}).status, 200);
  EXPECT_EQ(checklistTitles(m, task), (V{"Label boxes", "Ship", "Pack"}));
  EXPECT_EQ(m.patch(base + "/" + c, {{"done", true}}).status, 200);

  // Index 1 is Ship, the item just ticked, now that Pack has moved to the end. Ticking also
  // records who did it and when.
  auto item = m.get(base).json()["data"][1];
  EXPECT_EQ(item["done"], true);
  EXPECT_EQ(item["doneBy"]["email"], "manager@example.com");
  EXPECT_TRUE(item["doneAt"].is_string());
  auto listed = itemIn(m, "/api/v1/tasks/mine", task);
  EXPECT_EQ(listed["checklistItemCount"], 3);
  EXPECT_EQ(listed["checklistDoneCount"], 1);
  // One of three is 33.3 percent, shown as 33.
  EXPECT_EQ(listed["progress"], 33);

  EXPECT_EQ(m.patch(base + "/" + a, {{"done", true}}).status, 200);
  EXPECT_EQ(itemIn(m, "/api/v1/tasks/mine", task)["progress"], 67);  // 2 of 3, rounded half up

  EXPECT_EQ(m.patch(base + "/" + a, {{"assigneeIds", {org.memberSession.userPublicId}}}).status, 200);
  EXPECT_EQ(m.patch(base + "/" + b, {{"comment", "<p>Use the red tape</p>"}}).status, 200);
  // These three fields form one group and travel together; the next test shows that a due date
  // without its two notify fields is refused.
  EXPECT_EQ(m.patch(base + "/" + b,
                    {{"dueAtUtc", "2030-01-02T10:00:00.000Z"}, {"notifyLeadMinutes", 30}, {"notifyRepeatMinutes", 10}})
                .status,
            200);
  item = m.get(base).json()["data"][0];
  EXPECT_EQ(item["comment"], "<p>Use the red tape</p>");
  // The milliseconds sent in the request are gone from the reply.
  EXPECT_EQ(item["dueAtUtc"], "2030-01-02T10:00:00Z");
  EXPECT_EQ(item["notifyLeadMinutes"], 30);
  EXPECT_EQ(item["attachments"], Json::array());
  EXPECT_EQ(m.get(base).json()["data"][2]["assignees"][0]["publicId"], org.memberSession.userPublicId);

  EXPECT_EQ(m.del(base + "/" + b).status, 200);
  // The first call removed the item, so repeating the same delete finds nothing.
  EXPECT_EQ(m.del(base + "/" + b).status, 404);
  EXPECT_EQ(checklistTitles(m, task), (V{"Ship", "Pack"}));
  // Ship and Pack remain and both are ticked, so progress rises from 67 to 100 through the
  // deletion alone, without another tick.
  EXPECT_EQ(itemIn(m, "/api/v1/tasks/mine", task)["progress"], 100);
}

TEST(Checklists, AnUpdateCarriesExactlyOneFieldGroup) {
  Organisations org;
  auto& m = org.manager;
  const auto task = create(m, "/api/v1/tasks", taskBody("T"));
  const std::string base = "/api/v1/tasks/" + task + "/checklist";
  const auto a = create(m, base, {{"title", "A"}});
  // Among these bodies are one without a field group, some that mix two groups, a due date sent
  // with none or one of its two notify fields, values of the wrong type or format, an unknown
  // user, a dependency on the item itself or on an id outside the list, and a position, which
  // belongs to the reorder route.
  const Json bad[] = {
      Json::object(),
      {{"title", "B"}, {"done", true}},
      {{"comment", nullptr}, {"assigneeIds", Json::array()}},
      {{"dueAtUtc", nullptr}},
      {{"dueAtUtc", nullptr}, {"notifyLeadMinutes", nullptr}},
      {{"title", ""}},
      {{"done", "yes"}},
      {{"assigneeIds", {"nobody"}}},
      {{"dependsOn", {a}}},
      {{"dependsOn", {"not-in-this-checklist"}}},
      {{"dueAtUtc", "tomorrow"}, {"notifyLeadMinutes", nullptr}, {"notifyRepeatMinutes", nullptr}},
      {{"position", 1}},
  };
  // The body is printed on failure because all cases share the same assertions.
  for (const auto& body : bad) {
    const auto r = m.patch(base + "/" + a, body);
    EXPECT_EQ(r.status, 400) << body.dump();
    EXPECT_EQ(r.json()["errorCode"], "VALIDATION_ERROR") << body.dump();
    EXPECT_FALSE(r.json()["details"].empty()) << body.dump();
  }
  EXPECT_EQ(m.post(base, {{"title", " "}}).status, 400);
  EXPECT_EQ(m.post(base + "/reorder", {{"itemId", a}}).status, 400);
  // A well-formed reorder of an unknown item is a 404, whereas the missing position above is a
  // 400.
  EXPECT_EQ(m.post(base + "/reorder", {{"itemId", "nope"}, {"position", 1}}).status, 404);
  // The title is still A, so the body that joined a valid title B with a tick was refused as a
  // whole and not applied in part.
  EXPECT_EQ(checklistTitles(m, task), (V{"A"}));
}

// One list passes through three modes, and each mode starts from the ticks the previous one left.
// When custom mode begins, Build is done, while Test, reopened by the owner, and Ship are open.
TEST(Checklists, LockedItemsWaitAndOnlyAnAdministratorReopensADoneItem) {
  Organisations org;
  auto& m = org.manager;
  const auto task = create(m, "/api/v1/tasks", taskBody("Release", {{"checklistMode", "sequential"}}));
  const std::string base = "/api/v1/tasks/" + task + "/checklist";
  const auto a = create(m, base, {{"title", "Build"}});
  const auto b = create(m, base, {{"title", "Test"}});
  const auto c = create(m, base, {{"title", "Ship"}});

  // In sequential mode Test is locked until Build, the item before it, is done. The same request
  // succeeds once Build is ticked.
  EXPECT_EQ(m.patch(base + "/" + b, {{"done", true}}).json()["errorCode"], "CHECKLIST_ITEM_LOCKED");
  EXPECT_EQ(m.patch(base + "/" + a, {{"done", true}}).status, 200);
  EXPECT_EQ(m.patch(base + "/" + b, {{"done", true}}).status, 200);
  EXPECT_EQ(m.patch(base + "/" + b, {{"done", false}}).status, 403);  // a manager is not an administrator
  EXPECT_EQ(org.owner.patch(base + "/" + b, {{"done", false}}).status, 200);

  // Pattern mode: an item waits for the items it depends on; a dependency that disappears keeps it waiting.
  EXPECT_EQ(m.patch("/api/v1/tasks/" + task, {{"checklistMode", "custom"}}).status, 200);
  // Build is already ticked here, and a ticked item still accepts new dependencies.
  EXPECT_EQ(m.patch(base + "/" + a, {{"dependsOn", {c}}}).status, 200);
  EXPECT_EQ(m.patch(base + "/" + b, {{"done", true}}).status, 200);  // no dependencies: free
  EXPECT_EQ(m.patch(base + "/" + c, {{"dependsOn", {b}}}).status, 200);
  // Ship waits for Test, which has just been ticked, so it is free.
  EXPECT_EQ(m.patch(base + "/" + c, {{"done", true}}).status, 200);
  // Build must be open again to try its lock. Ship is done at this point, so it is the deletion of
  // Ship, not an open Ship, that makes the later tick fail with 409.
  EXPECT_EQ(org.admin.patch(base + "/" + a, {{"done", false}}).status, 200);
  EXPECT_EQ(m.get(base).json()["data"][0]["dependsOn"], Json::array({c}));
  EXPECT_EQ(m.del(base + "/" + c).status, 200);
  EXPECT_EQ(m.patch(base + "/" + a, {{"done", true}}).status, 409);

  // Free mode ignores dependencies.
  EXPECT_EQ(m.patch("/api/v1/tasks/" + task, {{"checklistMode", "free"}}).status, 200);
  EXPECT_EQ(m.patch(base + "/" + a, {{"done", true}}).status, 200);
}

TEST(Checklists, DependenciesThatWouldWaitForEachOtherAreRefused) {
  Organisations org;
  auto& m = org.manager;
  const auto task = create(m, "/api/v1/tasks", taskBody("Move office", {{"checklistMode", "custom"}}));
  const std::string base = "/api/v1/tasks/" + task + "/checklist";
  const auto pack = create(m, base, {{"title", "Pack"}});
  const auto load = create(m, base, {{"title", "Load"}});
  const auto drive = create(m, base, {{"title", "Drive"}});
  const auto unpack = create(m, base, {{"title", "Unpack"}});
  // The starting links are Load waiting for Pack and Drive waiting for Load, while Unpack stands
  // alone. The cases below rely on both links, so a failure here ends the test.
  ASSERT_EQ(m.patch(base + "/" + load, {{"dependsOn", {pack}}}).status, 200);
  ASSERT_EQ(m.patch(base + "/" + drive, {{"dependsOn", {load}}}).status, 200);

  // The cases run in order on the same checklist, and an accepted one stays in force for what
  // follows. A null chain means the change must be accepted, and any other value that it must be
  // refused with 400.
  const struct {
    std::string item;
    V dependsOn;
    const char* chain;  // empty: accepted
  } cases[] = {
      {pack, {load}, "Pack -> Load -> Pack"},
      {pack, {unpack, drive}, "Pack -> Drive -> Load -> Pack"},
      {load, {drive}, "Load -> Drive -> Load"},
      {pack, {pack}, ""},  // refused as a self-dependency, no chain
      {unpack, {drive, pack}, nullptr},
      {drive, {pack}, nullptr},  // replacing Drive's own dependencies is not a cycle
  };
  for (const auto& c : cases) {
    const auto r = m.patch(base + "/" + c.item, {{"dependsOn", c.dependsOn}});
    if (!c.chain) {
      EXPECT_EQ(r.status, 200) << r.body;
      continue;
    }
    ASSERT_EQ(r.status, 400) << c.chain;
    const std::string why = r.json()["details"]["dependsOn"];
    // Only the chain is searched for, so the words around it are free to change. In the second
    // case the chain runs through Drive and not Unpack, which is sent first but waits for nothing.
    EXPECT_NE(why.find(c.chain), std::string::npos) << why;
  }
  // After the last case Drive waits only for Pack: Pack may now wait for Load, which waits for Pack.
  EXPECT_EQ(m.patch(base + "/" + pack, {{"dependsOn", {load}}}).status, 400);
  // Drive now waits for Pack directly, so this would close the loop Pack -> Drive -> Pack.
  EXPECT_EQ(m.patch(base + "/" + pack, {{"dependsOn", {drive}}}).status, 400);
  // An empty array clears the dependencies. With the link from Load to Pack gone, the request that
  // was refused with 400 above is accepted on the next line.
  EXPECT_EQ(m.patch(base + "/" + load, {{"dependsOn", Json::array()}}).status, 200);
  EXPECT_EQ(m.patch(base + "/" + pack, {{"dependsOn", {load}}}).status, 200);
  const auto listed = m.get(base).json()["data"];
  EXPECT_EQ(listed[0]["dependsOn"], Json::array({load}));
  // Index 3 is Unpack, created last. Both sides are sorted because the order in which dependencies
  // come back is not part of what is checked.
  auto unpackWaitsFor = listed[3]["dependsOn"].get<V>();
  std::sort(unpackWaitsFor.begin(), unpackWaitsFor.end());
  auto expected = V{drive, pack};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(unpackWaitsFor, expected);
}

// Rights depend on both the task and the item. The task is assigned to the member, which opens the
// item nobody holds but not the one assigned to the administrator.
TEST(Checklists, AParticipantTicksOnlyWhatIsTheirsAndCannotShapeTheList) {
  Organisations org;
  auto& m = org.manager;
  const auto task = create(m, "/api/v1/tasks", taskBody("Inventory", {{"assigneeId", org.memberSession.userPublicId}}));
  const std::string base = "/api/v1/tasks/" + task + "/checklist";
  const auto unassigned = create(m, base, {{"title", "Count chairs"}});
  const auto theirs = create(m, base, {{"title", "Count desks"}});
  const auto someoneElses = create(m, base, {{"title", "Count lamps"}});
  EXPECT_EQ(m.patch(base + "/" + theirs, {{"assigneeIds", {org.memberSession.userPublicId}}}).status, 200);
  EXPECT_EQ(m.patch(base + "/" + someoneElses, {{"assigneeIds", {org.adminSession.userPublicId}}}).status, 200);

  auto& p = org.member;
  EXPECT_EQ(p.get(base).status, 200);
  EXPECT_EQ(p.patch(base + "/" + unassigned, {{"done", true}}).status, 200);  // the task is assigned to them
  EXPECT_EQ(p.patch(base + "/" + theirs, {{"done", true}}).status, 200);
  // Comments follow the same rule as ticks: accepted on their own item, refused on someone else's.
  EXPECT_EQ(p.patch(base + "/" + theirs, {{"comment", "<p>42 desks</p>"}}).status, 200);
  EXPECT_EQ(p.patch(base + "/" + someoneElses, {{"done", true}}).status, 403);
  EXPECT_EQ(p.patch(base + "/" + someoneElses, {{"comment", "x"}}).status, 403);
  EXPECT_EQ(p.patch(base + "/" + theirs, {{"title", "Mine"}}).status, 403);
  EXPECT_EQ(p.post(base + "/reorder", {{"itemId", theirs}, {"position", 0}}).status, 403);
  EXPECT_EQ(p.del(base + "/" + unassigned).status, 403);
  // The two accepted ticks count and the refused one does not.
  EXPECT_EQ(itemIn(m, "/api/v1/tasks/mine", task)["checklistDoneCount"], 2);
}

// Each route tried here answers 404 and not 403, so the reply does not tell the stranger that the
// task exists.
TEST(Checklists, AnotherOrganisationsChecklistIsNotFound) {
  Organisations org;
  const auto task = create(org.owner, "/api/v1/tasks", taskBody("T"));
  const std::string base = "/api/v1/tasks/" + task + "/checklist";
  const auto a = create(org.owner, base, {{"title", "A"}});
  auto& s = org.stranger;
  EXPECT_EQ(s.get(base).status, 404);
  EXPECT_EQ(s.post(base, {{"title", "B"}}).status, 404);
  EXPECT_EQ(s.patch(base + "/" + a, {{"done", true}}).status, 404);
  EXPECT_EQ(s.post(base + "/reorder", {{"itemId", a}, {"position", 1}}).status, 404);
  EXPECT_EQ(s.del(base + "/" + a).status, 404);
  // Neither the stranger's new item nor their delete took effect.
  EXPECT_EQ(checklistTitles(org.owner, task), (V{"A"}));
}

// The task keeps its id: completing it moves the due date one week, from 7 to 14 January, and the
// item ticked for the old occurrence no longer counts as done. The member created this task and
// may build its checklist, unlike the participant above, who was only assigned.
TEST(Checklists, CompletingARecurringTaskUnticksItsChecklistForTheNextOccurrence) {
  Organisations org;
  auto& m = org.member;
  const auto task = create(m, "/api/v1/tasks",
                           taskBody("Weekly clean", {{"dueAtUtc", "2030-01-07T08:00:00Z"}, {"recurrenceRule", "FREQ=WEEKLY"}}));
  const std::string base = "/api/v1/tasks/" + task + "/checklist";
  const auto a = create(m, base, {{"title", "Floors"}});
  EXPECT_EQ(m.patch(base + "/" + a, {{"done", true}}).status, 200);
  EXPECT_EQ(m.post("/api/v1/tasks/" + task + "/complete", Json::object()).status, 200);
  const auto listed = itemIn(m, "/api/v1/tasks/mine", task);
  EXPECT_EQ(listed["dueAtUtc"], "2030-01-14T08:00:00Z");
  EXPECT_EQ(listed["checklistDoneCount"], 0);
}
