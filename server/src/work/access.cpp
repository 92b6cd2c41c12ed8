/*
 * Decides whether the caller sees a work item and whether they may change it. Both openItem and
 * openItemById go through one template, which loads the row together with a taking-part flag
 * computed in SQL and gives the same not-found answer for a missing row and for a refused one. The
 * right to change is merely recorded in Item::manages, so a handler that alters the item must call
 * requireManage itself.
 */
#include "work/access.h"

#include "api/errors.h"

namespace vorandell::work {

namespace {

constexpr KindInfo kTask{"task", "Task", "todo", "done"};
constexpr KindInfo kReminder{"reminder", "Reminder", "pending", "completed"};

// `where` is joined into the SQL as it stands, so callers pass fixed text with one placeholder and
// hand the value over as `key`.
template <typename Key>
Item open(api::Request& r, const std::string& where, const Key& key, std::optional<Kind> kind) {
  const auto& user = r.user();
  auto scope = r.tenant();
  auto st = scope.query(std::string("SELECT w.id, w.public_id, w.kind, w.created_by, w.assignee_id, w.checklist_mode, ") +
                            kTakesPartSql + " FROM work_items w WHERE w.tenant_id = :tenant AND " + where,
                        key);
  // The condition names :viewer several times, but it is one parameter, so a single bind before
  // the first step fills them all.
  st.bindValue(st.namedIndex(":viewer"), user.userId);
  const char* label = kind ? infoOf(*kind).label : "Task";
  if (!st.step()) throw api::notFound(std::string(label) + " not found");
  Item item;
  item.id = st.i64(0);
  item.publicId = st.text(1);
  item.kind = st.text(2) == "task" ? Kind::Task : Kind::Reminder;
  item.createdBy = st.i64(3);
  item.assigneeId = st.optI64(4);
  item.checklistMode = st.text(5);
  const bool takesPart = st.boolean(6);
  // An item of the other kind is refused too: a reminder's id on a task route answers "Task not
  // found".
  if ((kind && *kind != item.kind) || !(takesPart || organisesWork(user))) {
    throw api::notFound(std::string(label) + " not found");
  }
  item.manages = item.kind == Kind::Reminder || organisesWork(user) || item.createdBy == user.userId;
  return item;
}

}  // namespace

const KindInfo& infoOf(Kind kind) { return kind == Kind::Task ? kTask : kReminder; }

bool organisesWork(const api::Principal& user) { return user.hasAnyRole({"tenant_owner", "admin", "manager"}); }

const char* const kTakesPartSql =
    "(w.created_by = :viewer OR w.assignee_id = :viewer"
    " OR EXISTS (SELECT 1 FROM assignments a WHERE a.work_item_id = w.id AND a.assignee_id = :viewer)"
    " OR EXISTS (SELECT 1 FROM checklist_items c JOIN checklist_item_assignees ca ON ca.checklist_item_id = c.id"
    " WHERE c.work_item_id = w.id AND ca.user_id = :viewer))";

Item openItem(api::Request& r, Kind kind, const std::string& publicId) {
  return open(r, "w.public_id = ?", publicId, kind);
}

// Fixed to tasks, so the row id of a reminder is not found.
Item openItemById(api::Request& r, std::int64_t id) { return open(r, "w.id = ?", id, Kind::Task); }

void requireManage(const Item& item) {
  if (!item.manages) {
    throw api::forbidden("You take part in this task as an assignee and cannot change the task itself");
  }
}

}  // namespace vorandell::work
