/*
 * Runs the life of an assignment: listing, creating, moving between statuses and deleting. The
 * current status sits in the assignments row, while create and move also append to
 * assignment_events; answers carry these events as the history, and the evidence check reads the
 * latest rejection from them. A move passes its gates in a fixed order: access to the task, valid
 * fields, the transition table, who may make the move, evidence, and then the two writes. Rights
 * on the task come from openItem, openItemById and requireManage.
 */
#include "work/assignments.h"

#include <map>
#include <set>

#include "api/errors.h"
#include "api/validate.h"
#include "org/members.h"
#include "util/clock.h"
#include "util/crypto.h"
#include "work/access.h"
#include "work/fields.h"

namespace vorandell::work {

namespace {

using nlohmann::json;

// Maps each status to those that may follow it. "approved" is final, and "rejected" leads back to
// "in_progress", so rejected work has to be submitted again before it can be approved. Nothing
// leads to "assigned", the status create gives.
const std::map<std::string, std::set<std::string>>& flow() {
  static const std::map<std::string, std::set<std::string>> table = {
      {"assigned", {"accepted", "rejected"}},
      {"accepted", {"in_progress", "rejected"}},
      {"in_progress", {"submitted"}},
      {"submitted", {"approved", "rejected"}},
      {"approved", {}},
      {"rejected", {"in_progress"}},
  };
  return table;
}

bool isAllowedMove(const std::string& from, const std::string& to) {
  // Uses find because the table is const; a stored status without an entry allows no move.
  const auto it = flow().find(from);
  return it != flow().end() && it->second.count(to) > 0;
}

// The six columns are read by position in assignmentJson, so both must change together. The text
// ends inside the WHERE clause with a trailing space, and callers append "AND ..." to it.
const std::string& assignmentSelect() {
  // The events are sorted in an inner query before they are gathered, and json() keeps each one an
  // object instead of a quoted string. The left joins keep assignments and events whose user row
  // is missing.
  static const std::string sql =
      "SELECT a.public_id, " + org::memberSummarySql("u") +
      ", a.status, a.due_at, a.comment, "
      "(SELECT json_group_array(json(e)) FROM (SELECT json_object('publicId', ev.public_id, 'createdAt', "
      "strftime('%Y-%m-%dT%H:%M:%SZ', ev.created_at, 'unixepoch'), 'actor', json(" + org::memberSummarySql("au") +
      "), 'toStatus', ev.to_status, 'comment', ev.comment) AS e FROM assignment_events ev "
      "LEFT JOIN users au ON au.id = ev.actor_id WHERE ev.assignment_id = a.id ORDER BY ev.id)) "
      "FROM assignments a LEFT JOIN users u ON u.id = a.assignee_id WHERE a.tenant_id = :tenant ";
  return sql;
}

json assignmentJson(store::Statement& st) {
  return {{"publicId", st.text(0)},
          {"assignee", org::memberFromSql(st.optText(1))},
          {"status", st.text(2)},
          {"dueAtUtc", isoOrNull(st.optI64(3))},
          {"comment", textOrNull(st.optText(4))},
          {"events", org::parseJsonArray(st.text(5))}};
}

json assignmentById(api::Request& r, std::int64_t id) {
  auto st = r.tenant().query(assignmentSelect() + "AND a.id = ?", id);
  if (!st.step()) throw api::notFound("Assignment not found");
  return assignmentJson(st);
}

// Records the caller as the actor and the status reached. The status left behind is not stored; it
// shows in the event before.
void addEvent(api::Request& r, std::int64_t assignmentId, const std::string& status, const std::optional<std::string>& comment) {
  r.tenant().run("INSERT INTO assignment_events (public_id, tenant_id, assignment_id, actor_id, to_status, comment, "
                 "created_at) VALUES (?, :tenant, ?, ?, ?, ?, ?)",
                 util::newPublicId(), assignmentId, r.user().userId, status, comment, util::nowSeconds());
}

api::Response list(api::Request& r) {
  const auto task = openItem(r, Kind::Task, r.param("id"));
  json out = json::array();
  // The id settles the order of assignments created in the same second.
  for (auto st = r.tenant().query(assignmentSelect() + "AND a.work_item_id = ? ORDER BY a.created_at, a.id", task.id);
       st.step();) {
    out.push_back(assignmentJson(st));
  }
  return api::Response::ok(out);
}

api::Response create(api::Request& r) {
  const auto task = openItem(r, Kind::Task, r.param("id"));
  // Comes before the body is read, so a caller who may not change the task gets that answer
  // whatever they sent.
  requireManage(task);
  const json& body = r.json();
  api::Fields f(body);
  f.onlyKnown({"assigneeId", "comment", "dueAtUtc"});
  const auto assigneePublicId = f.requiredText("assigneeId", {.max = 64});
  const auto comment = optionalComment(f, "comment", 5000);
  const auto due = instantField(f, body, "dueAtUtc");
  auto scope = r.tenant();
  std::optional<std::int64_t> assignee;
  // The member is looked up once the other fields are valid. An unknown one is recorded on `f`
  // like any field problem, so f.check() below also covers the dereference of `assignee` in the
  // insert.
  if (f.ok()) {
    assignee = org::activeMemberId(scope, assigneePublicId);
    if (!assignee) f.problem("assigneeId", "is not an active member of this organisation");
  }
  f.check();
  const auto now = util::nowSeconds();
  scope.run("INSERT INTO assignments (public_id, tenant_id, work_item_id, assignee_id, status, due_at, comment, "
            "created_by, created_at, updated_at) VALUES (?, :tenant, ?, ?, 'assigned', ?, ?, ?, ?, ?)",
            util::newPublicId(), task.id, *assignee, due.value, comment.value, r.user().userId, now, now);
  // Has to be read before addEvent, which inserts a row of its own.
  const auto id = scope.connection().lastInsertId();
  // The opening event has no comment because the text given on creation is kept on the assignment
  // itself.
  addEvent(r, id, "assigned", std::nullopt);
  return api::Response::ok(assignmentById(r, id), 201);
}

struct Opened {
  std::int64_t id = 0;
  std::string status;
  std::optional<std::int64_t> assigneeId;
  Item task;
};

Opened openAssignment(api::Request& r) {
  auto st = r.tenant().query(
      "SELECT id, status, assignee_id, work_item_id FROM assignments WHERE tenant_id = :tenant AND public_id = ?",
      r.param("assignmentId"));
  if (!st.step()) throw api::notFound("Assignment not found");
  Opened a{st.i64(0), st.text(1), st.optI64(2), {}};
  // openItemById would say "Task not found"; rewording it makes an assignment the caller may not
  // see answer like one that does not exist.
  try {
    a.task = openItemById(r, st.i64(3));
  } catch (const api::HttpError&) {
    throw api::notFound("Assignment not found");
  }
  return a;
}

// The assignee works the assignment (accepts or declines it, starts, submits); the task's managers
// review a submission (approve or reject it).
bool isReview(const std::string& from, const std::string& to) {
  // The starting status makes the difference: submitted to rejected is a review, while assigned or
  // accepted to rejected is the assignee declining.
  return from == "submitted" && (to == "approved" || to == "rejected");
}

// A submission must carry evidence: a note on the assignment written since it was last sent back
// (or since it was created). Notes and events are stamped in whole seconds, so a note from the same
// second as the rejection counts as written after it: a quick answer to a rejection is never lost.
bool hasEvidenceSinceLastRejection(api::Request& r, std::int64_t assignmentId) {
  // Without a rejection the limit is 0 and any note on the assignment counts. After a rejection at
  // second 1000, a note from 990 no longer counts and one from 1000 does. An assignee's own
  // decline is a "rejected" event as well, so it moves the limit too.
  auto st = r.tenant().query(
      "SELECT EXISTS (SELECT 1 FROM notes n WHERE n.tenant_id = :tenant AND n.assignment_id = ? "
      "AND n.created_at >= COALESCE((SELECT MAX(ev.created_at) FROM assignment_events ev "
      "WHERE ev.assignment_id = ? AND ev.to_status = 'rejected'), 0))",
      assignmentId, assignmentId);
  return st.step() && st.boolean(0);
}

api::Response move(api::Request& r) {
  const auto a = openAssignment(r);
  api::Fields f(r.json());
  f.onlyKnown({"status", "comment"});
  const auto to = f.requiredEnum("status", {"assigned", "accepted", "in_progress", "submitted", "approved", "rejected"});
  const auto comment = optionalComment(f, "comment", 5000);
  f.check();
  // Tested before the caller's rights, so an impossible move gives a conflict to whoever asks.
  if (!isAllowedMove(a.status, to)) {
    throw api::conflict("INVALID_TRANSITION", "An assignment that is " + a.status + " cannot move to " + to);
  }
  // The two sides do not overlap: a manager who is not the assignee cannot start or submit the
  // work, and an assignee who does not manage the task cannot approve it. An empty assigneeId
  // equals no user id, so without an assignee the working moves are refused to everyone.
  if (isReview(a.status, to)) {
    if (!a.task.manages) throw api::forbidden("Only the task's managers can review a submission");
  } else if (a.assigneeId != r.user().userId) {
    throw api::forbidden("Only the assignee can make this move");
  }
  if (to == "submitted" && !hasEvidenceSinceLastRejection(r, a.id)) {
    throw api::conflict("EVIDENCE_REQUIRED", "Add a note with the evidence of the work before submitting it");
  }
  // The row and its event are written as a pair; without the event, the history would miss the
  // move and a rejection would not renew the demand for evidence.
  r.tenant().run("UPDATE assignments SET status = ?, updated_at = ? WHERE tenant_id = :tenant AND id = ?", to,
                 util::nowSeconds(), a.id);
  // The comment of a move goes to its event, and the one on the assignment stays as it was.
  addEvent(r, a.id, to, comment.value);
  return api::Response::ok(assignmentById(r, a.id));
}

api::Response remove(api::Request& r) {
  const auto a = openAssignment(r);
  // Being the assignee is not enough to delete; they can decline through a move instead, as long
  // as the work has not started.
  requireManage(a.task);
  r.tenant().run("DELETE FROM assignments WHERE tenant_id = :tenant AND id = ?", a.id);
  return api::Response::ok(nullptr);
}

}  // namespace

// The names in braces must match what the handlers read: {id} is the task's public id,
// {assignmentId} the one openAssignment looks up.
void registerAssignmentRoutes(api::Router& router) {
  router.get("/tasks/{id}/assignments", list);
  router.post("/tasks/{id}/assignments", create);
  router.patch("/assignments/{assignmentId}", move);
  router.del("/assignments/{assignmentId}", remove);
}

}  // namespace vorandell::work
