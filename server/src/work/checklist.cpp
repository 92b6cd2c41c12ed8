/*
 * Serves the checklist of a task: every handler resolves the task with openItem, and those that
 * change an existing entry then look it up inside that task with openEntry. Ticking and commenting
 * go by mayActOn, and ticking also by isLocked, which reads the task's checklist mode; the other
 * writes need requireManage. Bodies are validated in full, with the problems gathered in
 * api::Fields, before the first write. Add, update and reorder answer with the entry read back
 * through checklistSelect and checklistJson, which have to agree on the column order.
 */
#include "work/checklist.h"

#include <deque>
#include <map>

#include "api/errors.h"
#include "org/members.h"
#include "storage/attachments.h"
#include "util/clock.h"
#include "util/crypto.h"
#include "work/access.h"
#include "work/fields.h"

namespace vorandell::work {

namespace {

using nlohmann::json;

constexpr std::size_t kMaxAssignees = 50;
constexpr std::size_t kMaxDependencies = 200;
// Upper bound of both reminder intervals: 525600 minutes are 365 days of 1440 minutes.
constexpr std::int64_t kMaxMinutes = 525600;

// Ends in an open WHERE clause with a trailing space, so callers append their own "AND ..." or
// "ORDER BY ...". The inner json(m) makes each member summary a nested object instead of a quoted
// string, and json_group_array gives "[]" for an item without assignees or dependencies.
const std::string& checklistSelect() {
  static const std::string sql =
      "SELECT c.public_id, c.title, c.done, c.done_at, " + org::memberSummarySql("d") +
      ", c.position, "
      "(SELECT json_group_array(json(m)) FROM (SELECT " + org::memberSummarySql("u") +
      " AS m FROM checklist_item_assignees ca JOIN users u ON u.id = ca.user_id "
      "WHERE ca.checklist_item_id = c.id ORDER BY u.name COLLATE NOCASE, u.id)), "
      "(SELECT json_group_array(depends_on_public_id) FROM checklist_item_dependencies x WHERE x.checklist_item_id = c.id), "
      "c.due_at, c.notify_lead_minutes, c.notify_repeat_minutes, c.comment, c.id, " +
      storage::Attachments::listSql(storage::AttachmentHolder::Kind::ChecklistItem, "c.id") +
      " FROM checklist_items c LEFT JOIN users d ON d.id = c.done_by "
      "WHERE c.tenant_id = :tenant AND c.work_item_id = ? ";
  return sql;
}

// Reads by the column positions of checklistSelect, so a column added there shifts the numbers
// here. Position 12 is c.id, which is why the attachments come from 13.
json checklistJson(store::Statement& st) {
  return {{"publicId", st.text(0)},
          {"title", st.text(1)},
          {"done", st.boolean(2)},
          {"doneAt", isoOrNull(st.optI64(3))},
          {"doneBy", org::memberFromSql(st.optText(4))},
          {"position", st.real(5)},
          {"assignees", org::parseJsonArray(st.text(6))},
          {"dependsOn", org::parseJsonArray(st.text(7))},
          {"dueAtUtc", isoOrNull(st.optI64(8))},
          {"notifyLeadMinutes", st.isNull(9) ? json(nullptr) : json(st.i64(9))},
          {"notifyRepeatMinutes", st.isNull(10) ? json(nullptr) : json(st.i64(10))},
          {"comment", textOrNull(st.optText(11))},
          {"attachments", org::parseJsonArray(st.text(13))}};
}

api::Response list(api::Request& r) {
  const auto task = openItem(r, Kind::Task, r.param("id"));
  json out = json::array();
  // The id breaks ties between equal positions, the same order isLocked uses to find the previous
  // step.
  for (auto st = r.tenant().query(checklistSelect() + "ORDER BY c.position, c.id", task.id); st.step();) {
    out.push_back(checklistJson(st));
  }
  return api::Response::ok(out);
}

// Filters by task as well as by row id, so an entry is found only under its own task.
json itemJson(api::Request& r, std::int64_t taskId, std::int64_t itemId) {
  auto st = r.tenant().query(checklistSelect() + "AND c.id = ?", taskId, itemId);
  if (!st.step()) throw api::notFound("Checklist item not found");
  return checklistJson(st);
}

struct Entry {
  std::int64_t id = 0;
  // The stored state as it was when the request looked the entry up; setDone compares against it
  // to spot a request that changes nothing.
  bool done = false;
};

// Turns the public id of an entry into its row id. An id that belongs to another task or tenant is
// answered as not found, exactly like an unknown one.
Entry openEntry(api::Request& r, const Item& task, const std::string& publicId) {
  auto st = r.tenant().query("SELECT id, done FROM checklist_items WHERE tenant_id = :tenant AND work_item_id = ? "
                             "AND public_id = ?",
                             task.id, publicId);
  if (!st.step()) throw api::notFound("Checklist item not found");
  return {st.i64(0), st.boolean(1)};
}

api::Response add(api::Request& r) {
  const auto task = openItem(r, Kind::Task, r.param("id"));
  requireManage(task);
  api::Fields f(r.json());
  f.onlyKnown({"title"});
  const auto title = f.requiredText("title", {.max = 500});
  f.check();
  auto scope = r.tenant();
  // An aggregate without GROUP BY yields one row even for an empty checklist, so the first entry
  // gets COALESCE(NULL, 0) + 1 = 1. With a highest position of 2.5 the next entry gets 3.5 and
  // lands at the end.
  scope.run("INSERT INTO checklist_items (public_id, tenant_id, work_item_id, title, position, created_at) "
            "SELECT ?, :tenant, ?, ?, COALESCE(MAX(position), 0) + 1, ? FROM checklist_items "
            "WHERE tenant_id = :tenant AND work_item_id = ?",
            util::newPublicId(), task.id, title, util::nowSeconds(), task.id);
  // The row id has to be read before anything else is inserted on this connection.
  return api::Response::ok(itemJson(r, task.id, scope.connection().lastInsertId()), 201);
}

// The user may tick or document this item: a manager of the task, one of the item's assignees, or,
// for an item without assignees, the task's assignee.
bool mayActOn(api::Request& r, const Item& task, std::int64_t entryId) {
  if (task.manages) return true;
  const auto userId = r.user().userId;
  // Column 0 says whether the user is an assignee of the entry, column 1 whether it has assignees
  // at all.
  auto st = r.tenant().query(
      "SELECT EXISTS (SELECT 1 FROM checklist_item_assignees WHERE checklist_item_id = c.id AND user_id = ?), "
      "EXISTS (SELECT 1 FROM checklist_item_assignees WHERE checklist_item_id = c.id) "
      "FROM checklist_items c WHERE c.tenant_id = :tenant AND c.id = ?",
      userId, entryId);
  if (!st.step()) return false;
  // Once an entry has assignees of its own, the task's assignee no longer qualifies by that role
  // alone. With B assigned to the entry and A to the task, B may act and A may not, unless A
  // manages the task.
  return st.boolean(0) || (!st.boolean(1) && task.assigneeId == userId);
}

// In mode `sequential` an item waits for the one above it; in mode `custom` for every item it
// depends on (a dependency that names no item of the checklist is never done).
bool isLocked(api::Request& r, const Item& task, std::int64_t entryId) {
  auto scope = r.tenant();
  if (task.checklistMode == "sequential") {
    // Looks only at the nearest entry above: with positions 1, 2 and 3 the third waits for the
    // second, whatever the state of the first. Equal positions are ordered by id.
    auto st = scope.query(
        "SELECT p.done FROM checklist_items c JOIN checklist_items p ON p.work_item_id = c.work_item_id "
        "AND (p.position < c.position OR (p.position = c.position AND p.id < c.id)) "
        "WHERE c.tenant_id = :tenant AND c.id = ? ORDER BY p.position DESC, p.id DESC LIMIT 1",
        entryId);
    // The first entry has no row above it, so step() is false and it is never locked.
    return st.step() && !st.boolean(0);
  }
  if (task.checklistMode == "custom") {
    // Counts the dependencies for which this task has no ticked entry. With two dependencies, one
    // ticked, the count is 1 and the entry stays locked.
    auto st = scope.query(
        "SELECT COUNT(*) FROM checklist_item_dependencies x WHERE x.checklist_item_id = ? AND NOT EXISTS "
        "(SELECT 1 FROM checklist_items p WHERE p.tenant_id = :tenant AND p.work_item_id = ? "
        "AND p.public_id = x.depends_on_public_id AND p.done = 1)",
        entryId, task.id);
    return st.step() && st.i64(0) > 0;
  }
  // Any other mode leaves the order of ticking free.
  return false;
}

// The titles along a chain of dependencies that would lead from `proposed` back to the item
// `entryPublicId`, or nothing when the new dependencies close no cycle. Such a cycle would keep every
// item on it waiting for ever in mode `custom`.
std::vector<std::string> cycleThrough(api::Request& r, const Item& task, const std::string& entryPublicId,
                                      const std::vector<std::string>& proposed) {
  std::map<std::string, std::vector<std::string>> waitsFor;
  std::map<std::string, std::string> titles;
  // The LEFT JOIN keeps entries without dependencies in the result, because their titles may be
  // needed for the reported chain.
  for (auto st = r.tenant().query("SELECT c.public_id, c.title, x.depends_on_public_id FROM checklist_items c "
                                  "LEFT JOIN checklist_item_dependencies x ON x.checklist_item_id = c.id "
                                  "WHERE c.tenant_id = :tenant AND c.work_item_id = ?",
                                  task.id);
       st.step();) {
    titles[st.text(0)] = st.text(1);
    // The stored dependencies of the edited entry are left out, since the proposed ones replace
    // them; keeping them could report a cycle that this very change removes.
    if (!st.isNull(2) && st.text(0) != entryPublicId) waitsFor[st.text(0)].push_back(st.text(2));
  }
  waitsFor[entryPublicId] = proposed;
  std::map<std::string, std::string> reachedFrom;
  std::deque<std::string> open = {entryPublicId};
  // Breadth-first search from the edited entry along "waits for", so the chain found is a shortest
  // one. If A is to wait for B, B waits for C and C for A, the search visits A, B and C, meets A
  // again and reports A, B, C, A.
  while (!open.empty()) {
    const auto at = open.front();
    open.pop_front();
    for (const auto& next : waitsFor[at]) {
      if (next == entryPublicId) {
        std::vector<std::string> path = {titles[entryPublicId]};
        // Walks back from the last entry to the start. Inserting each title right after the first
        // element turns the backward walk into forward order: A C, then A B C.
        for (auto step = at; step != entryPublicId; step = reachedFrom[step]) path.insert(path.begin() + 1, titles[step]);
        path.push_back(titles[entryPublicId]);
        return path;
      }
      // emplace succeeds only on the first visit, so each entry is queued once and the search ends
      // even if stored dependencies form a loop that misses the edited entry.
      if (reachedFrom.emplace(next, at).second) open.push_back(next);
    }
  }
  return {};
}

bool isAdministrator(const api::Principal& user) { return user.isTenantOwner || user.hasAnyRole({"admin"}); }

void setDone(api::Request& r, const Item& task, const Entry& entry, bool done) {
  // Sending the state the entry already has succeeds without a write, so a repeated tick keeps the
  // original done_at and done_by.
  if (done == entry.done) return;
  if (!mayActOn(r, task, entry.id)) throw api::forbidden("This subtask is not assigned to you");
  auto scope = r.tenant();
  if (done) {
    // The lock is checked for ticking only; reopening is limited by role instead.
    if (isLocked(r, task, entry.id)) {
      throw api::conflict("CHECKLIST_ITEM_LOCKED", "Complete the previous steps first");
    }
    scope.run("UPDATE checklist_items SET done = 1, done_at = ?, done_by = ? WHERE tenant_id = :tenant AND id = ?",
              util::nowSeconds(), r.user().userId, entry.id);
  } else {
    // This comes on top of mayActOn, so being an assignee or a manager of the task is not enough
    // to reopen an entry.
    if (!isAdministrator(r.user())) throw api::forbidden("Only an administrator can reopen a completed subtask");
    scope.run("UPDATE checklist_items SET done = 0, done_at = NULL, done_by = NULL WHERE tenant_id = :tenant AND id = ?",
              entry.id);
  }
}

// Applies exactly one field group per request. The body is first reduced to its groups, then every
// field is parsed and every id resolved, and only after f.check() does one branch write.
api::Response update(api::Request& r) {
  const auto task = openItem(r, Kind::Task, r.param("id"));
  const auto entry = openEntry(r, task, r.param("itemId"));
  const json& body = r.json();
  api::Fields f(body);
  f.onlyKnown({"title", "done", "comment", "assigneeIds", "dependsOn", "dueAtUtc", "notifyLeadMinutes",
               "notifyRepeatMinutes"});
  // Any one of the three schedule fields selects the schedule group; the check further down then
  // asks for the other two.
  const bool schedule = body.contains("dueAtUtc") || body.contains("notifyLeadMinutes") ||
                        body.contains("notifyRepeatMinutes");
  // Collects the groups present and doubles as the error detail: a body with title and done gives
  // size 2 and names both, while all three schedule fields count once, under dueAtUtc.
  json groups = json::object();
  for (const char* name : {"title", "done", "comment", "assigneeIds", "dependsOn"}) {
    if (body.contains(name)) groups[name] = "cannot be combined with another field group";
  }
  if (schedule) groups["dueAtUtc"] = "cannot be combined with another field group";
  if (groups.size() != 1) {
    if (groups.empty()) groups["title"] = "one field group is required";
    throw api::badRequest("VALIDATION_ERROR",
                          "Send exactly one of: title, done, comment, assigneeIds, dependsOn, or the three schedule "
                          "fields dueAtUtc, notifyLeadMinutes and notifyRepeatMinutes together",
                          groups);
  }
  // The schedule is written as a whole, so a field left out would be stored as NULL; it has to be
  // sent explicitly, if need be as null.
  if (schedule) {
    for (const char* name : {"dueAtUtc", "notifyLeadMinutes", "notifyRepeatMinutes"}) {
      if (!body.contains(name)) f.problem(name, "is required with the other schedule fields");
    }
  }
  auto scope = r.tenant();
  const auto title = f.patchText("title", {.max = 500});
  const auto done = f.optionalBool("done");
  const auto comment = optionalComment(f, "comment", 200000);
  const auto assignees = idList(f, body, "assigneeIds", kMaxAssignees);
  const auto dependsOn = idList(f, body, "dependsOn", kMaxDependencies);
  const auto due = instantField(f, body, "dueAtUtc");
  const auto lead = nullableInt(f, body, "notifyLeadMinutes", 0, kMaxMinutes);
  const auto repeat = nullableInt(f, body, "notifyRepeatMinutes", 1, kMaxMinutes);
  // The public ids are resolved before anything is written, so one unknown member rejects the
  // whole list.
  std::vector<std::int64_t> assigneeRows;
  for (const auto& id : assignees.value_or(std::vector<std::string>{})) {
    if (const auto row = org::activeMemberId(scope, id)) assigneeRows.push_back(*row);
    else f.problem("assigneeIds", "names someone who is not an active member of this organisation");
  }
  for (const auto& id : dependsOn.value_or(std::vector<std::string>{})) {
    auto st = scope.query("SELECT id FROM checklist_items WHERE tenant_id = :tenant AND work_item_id = ? AND public_id = ?",
                          task.id, id);
    if (!st.step()) f.problem("dependsOn", "names an item that is not in this checklist");
    else if (st.i64(0) == entry.id) f.problem("dependsOn", "an item cannot depend on itself");
  }
  // The search runs only when no problem was found so far, so each proposed id is known to name
  // another entry of this checklist.
  if (dependsOn && f.ok()) {
    if (const auto cycle = cycleThrough(r, task, r.param("itemId"), *dependsOn); !cycle.empty()) {
      std::string chain;
      for (const auto& title : cycle) chain += (chain.empty() ? "" : " -> ") + title;
      f.problem("dependsOn", "would make these items wait for each other: " + chain);
    }
  }
  // Nothing has been written up to here; a problem noted above ends the request with the checklist
  // unchanged.
  f.check();

  // Tests whether the field was sent, not its value, so done = false reaches setDone too.
  if (done) {
    setDone(r, task, entry, *done);
  } else if (comment.present) {
    // A comment needs the same right as ticking but ignores the lock, so a step can be documented
    // while it still waits for others.
    if (!mayActOn(r, task, entry.id)) throw api::forbidden("This subtask is not assigned to you");
    scope.run("UPDATE checklist_items SET comment = ? WHERE tenant_id = :tenant AND id = ?", comment.value, entry.id);
  } else {
    // Renaming, assignees, dependencies and reminders shape the checklist: the task's managers only.
    requireManage(task);
    if (title.value) {
      scope.run("UPDATE checklist_items SET title = ? WHERE tenant_id = :tenant AND id = ?", *title.value, entry.id);
    } else if (assignees) {
      // The new list replaces the old one; an empty array just removes all assignees. The
      // subselect ties the delete to the tenant, because the statement on the link table has no
      // tenant condition of its own.
      scope.run("DELETE FROM checklist_item_assignees WHERE checklist_item_id = "
                "(SELECT id FROM checklist_items WHERE tenant_id = :tenant AND id = ?)",
                entry.id);
      for (const auto row : assigneeRows) {
        scope.run("INSERT OR IGNORE INTO checklist_item_assignees (checklist_item_id, user_id) "
                  "SELECT id, ? FROM checklist_items WHERE tenant_id = :tenant AND id = ?",
                  row, entry.id);
      }
    } else if (dependsOn) {
      scope.run("DELETE FROM checklist_item_dependencies WHERE checklist_item_id = "
                "(SELECT id FROM checklist_items WHERE tenant_id = :tenant AND id = ?)",
                entry.id);
      // Dependencies are stored by public id, the form in which cycleThrough and isLocked compare
      // them. idList has already dropped duplicates.
      for (const auto& id : *dependsOn) {
        scope.run("INSERT INTO checklist_item_dependencies (checklist_item_id, depends_on_public_id) "
                  "SELECT id, ? FROM checklist_items WHERE tenant_id = :tenant AND id = ?",
                  id, entry.id);
      }
    } else {
      // Without a due instant there is nothing to be notified about.
      scope.run("UPDATE checklist_items SET due_at = ?, notify_lead_minutes = ?, notify_repeat_minutes = ? "
                "WHERE tenant_id = :tenant AND id = ?",
                due.value, due.value ? lead.value : std::nullopt, due.value ? repeat.value : std::nullopt, entry.id);
    }
  }
  return api::Response::ok(itemJson(r, task.id, entry.id));
}

// Moves one entry by rewriting its own position and no other row. Positions are real numbers, so
// an entry goes between neighbours at 1 and 2 with, for example, 1.5.
api::Response reorder(api::Request& r) {
  const auto task = openItem(r, Kind::Task, r.param("id"));
  const json& body = r.json();
  api::Fields f(body);
  f.onlyKnown({"itemId", "position"});
  const auto itemId = f.requiredText("itemId", {.max = 64});
  if (!body.contains("position")) f.problem("position", "is required");
  const auto position = f.optionalNumber("position", -1e15, 1e15);
  f.check();
  requireManage(task);
  const auto entry = openEntry(r, task, itemId);
  r.tenant().run("UPDATE checklist_items SET position = ? WHERE tenant_id = :tenant AND id = ?", *position, entry.id);
  return api::Response::ok(itemJson(r, task.id, entry.id));
}

// The entry is looked up before the right to manage is checked, so an unknown id is answered as
// not found to every caller who can open the task.
api::Response remove(api::Request& r) {
  const auto task = openItem(r, Kind::Task, r.param("id"));
  const auto entry = openEntry(r, task, r.param("itemId"));
  requireManage(task);
  r.tenant().run("DELETE FROM checklist_items WHERE tenant_id = :tenant AND id = ?", entry.id);
  return api::Response::ok(nullptr);
}

}  // namespace

// The path parameter names are those the handlers read with r.param. Reorder takes the entry from
// its body, the other single-entry routes take it from the path.
void registerChecklistRoutes(api::Router& router) {
  router.get("/tasks/{id}/checklist", list);
  router.post("/tasks/{id}/checklist", add);
  router.post("/tasks/{id}/checklist/reorder", reorder);
  router.patch("/tasks/{id}/checklist/{itemId}", update);
  router.del("/tasks/{id}/checklist/{itemId}", remove);
}

}  // namespace vorandell::work
