/*
 * Reads the open items, the completions of a time range, the reported members and the number of
 * spaces for one scope. The scope module supplies the SQL condition of each query, and parameters
 * are bound by name because the conditions do not all use the same ones. Spaces and assignees come
 * through outer joins, so a row lacking either is still read, with an empty Ref.
 */
#include "dashboard/records.h"

namespace vorandell::dashboard {

namespace {

template <typename Value>
void bindIfNamed(store::Statement& st, const char* name, const Value& value) {
  // A zero index means the statement has no such parameter. The global conditions, for instance,
  // never mention :viewer, and binding it regardless would have no place to go.
  if (const int index = st.namedIndex(name)) st.bindValue(index, value);
}

// A space (columns first, first + 1, first + 2: public id, name, colour) or a member (public id,
// name, avatar) of an outer join.
std::optional<Ref> refAt(store::Statement& st, int first) {
  // A null public id means the outer join matched nothing.
  if (st.isNull(first)) return std::nullopt;
  return Ref{.key = st.text(first), .name = st.text(first + 1), .look = st.optText(first + 2)};
}

// The space and the assignee of the row aliased `alias`.
std::string refJoins(const std::string& alias) {
  // The tenant test belongs in the ON clause: in WHERE it would drop the rows that have no space
  // or no assignee.
  return " LEFT JOIN spaces g ON g.id = " + alias + ".group_id AND g.tenant_id = :tenant"
         " LEFT JOIN users u ON u.id = " + alias + ".assignee_id AND u.tenant_id = :tenant";
}

}  // namespace

Records readRecords(store::TenantScope& scope, Scope which, std::int64_t viewer, std::int64_t since, std::int64_t until) {
  Records out;
  {
    // The column order is a contract with the reads below: 0 to 5 are the item's own, 6 to 8 the
    // space and 9 to 11 the assignee.
    auto st = scope.query("SELECT w.kind, w.public_id, w.title, w.status, w.priority, w.due_at, g.public_id, g.name, "
                          "g.color, u.public_id, u.name, u.avatar_url FROM work_items w" +
                          refJoins("w") +
                          " WHERE w.tenant_id = :tenant AND w.status IN ('todo', 'in_progress', 'pending') AND " +
                          itemCondition(which));
    bindIfNamed(st, ":viewer", viewer);
    while (st.step()) {
      out.open.push_back({.task = st.text(0) == "task",
                          .publicId = st.text(1),
                          .title = st.text(2),
                          .status = st.text(3),
                          .priority = st.text(4),
                          .dueAt = st.optI64(5),
                          .space = refAt(st, 6),
                          .assignee = refAt(st, 9)});
    }
  }
  {
    // The joins hang on `c`, so space and assignee are those recorded with the completion, not the
    // item's present ones. The item is joined for the conditions that refer to `w`.
    auto st = scope.query("SELECT c.kind, c.completed_at, c.due_at_at_completion, g.public_id, g.name, g.color, "
                          "u.public_id, u.name, u.avatar_url FROM work_item_completions c "
                          "JOIN work_items w ON w.id = c.work_item_id" +
                          refJoins("c") +
                          " WHERE c.tenant_id = :tenant AND c.completed_at >= :since AND c.completed_at < :until AND " +
                          completionCondition(which));
    bindIfNamed(st, ":viewer", viewer);
    bindIfNamed(st, ":since", since);
    bindIfNamed(st, ":until", until);
    while (st.step()) {
      out.done.push_back({.task = st.text(0) == "task",
                          .completedAt = st.i64(1),
                          .dueAt = st.optI64(2),
                          .space = refAt(st, 3),
                          .assignee = refAt(st, 6)});
    }
  }
  {
    // The id breaks ties between equal names, which keeps the order the same from one request to
    // the next.
    auto st = scope.query("SELECT u.public_id, u.name, u.avatar_url FROM users u WHERE u.tenant_id = :tenant AND " +
                          memberCondition(which) + " ORDER BY lower(u.name), u.id");
    bindIfNamed(st, ":viewer", viewer);
    while (st.step()) out.members.push_back(*refAt(st, 0));
  }
  // Counts the whole organisation's spaces whatever the scope.
  auto st = scope.query("SELECT COUNT(*) FROM spaces WHERE tenant_id = :tenant");
  st.step();
  out.spaces = st.i64(0);
  return out;
}

}  // namespace vorandell::dashboard
