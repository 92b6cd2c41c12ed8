#include "inbox/entries.h"

#include <array>
#include <utility>

#include "inbox/state.h"
#include "util/clock.h"
#include "work/access.h"
#include "work/items.h"

namespace vorandell::inbox {

using nlohmann::json;

namespace {

const std::string kSortDue = "COALESCE(w.due_at, " + std::to_string(kUndated) + ")";
constexpr const char* kRank = "CASE w.priority WHEN 'urgent' THEN 0 WHEN 'high' THEN 1 WHEN 'medium' THEN 2 ELSE 3 END";
constexpr const char* kAwake = "COALESCE(m.snoozed_until <= :now, 1)";

// The user's open items and their marks; every statement below binds :viewer and :now.
std::string entriesFrom() {
  return std::string(" FROM work_items w LEFT JOIN inbox_marks m ON m.work_item_id = w.id AND m.user_id = :viewer"
                     " AND m.tenant_id = :tenant"
                     " LEFT JOIN spaces g ON g.id = w.group_id LEFT JOIN teams tm ON tm.id = w.team_id"
                     " WHERE w.tenant_id = :tenant AND w.status IN ('todo', 'in_progress', 'pending') AND ") +
         work::kTakesPartSql;
}

// Bucket membership as a condition on one row. Only these fixed texts enter a statement.
std::string bucketCondition(Bucket bucket) {
  const std::string awake = kAwake;
  switch (bucket) {
    case Bucket::Overdue: return awake + " AND w.due_at < :now";
    case Bucket::Today: return awake + " AND w.due_at >= :now AND w.due_at < :tomorrow";
    case Bucket::Week: return awake + " AND w.due_at >= :tomorrow AND w.due_at < :weekEnd";
    case Bucket::NoDate: return awake + " AND w.due_at IS NULL";
    case Bucket::All: return "1";
  }
  return "0";
}

template <typename Value>
void bindIfNamed(store::Statement& st, const char* name, const Value& value) {
  if (const int index = st.namedIndex(name)) st.bindValue(index, value);
}

void bindDays(store::Statement& st, std::int64_t userId, const DayWindow& days) {
  bindIfNamed(st, ":viewer", userId);
  bindIfNamed(st, ":now", days.now);
  bindIfNamed(st, ":tomorrow", days.tomorrow);
  bindIfNamed(st, ":weekEnd", days.weekEnd);
}

}  // namespace

std::optional<Bucket> bucketNamed(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, Bucket>, 5> kNames{{{"overdue", Bucket::Overdue},
                                                                              {"today", Bucket::Today},
                                                                              {"week", Bucket::Week},
                                                                              {"no_date", Bucket::NoDate},
                                                                              {"all", Bucket::All}}};
  for (const auto& [text, bucket] : kNames) {
    if (text == name) return bucket;
  }
  return std::nullopt;
}

json countsOf(store::TenantScope& scope, std::int64_t userId, const DayWindow& days) {
  const auto sum = [](Bucket b) { return "COALESCE(SUM(" + bucketCondition(b) + "), 0)"; };
  auto st = scope.query("SELECT " + sum(Bucket::Overdue) + ", " + sum(Bucket::Today) + ", " + sum(Bucket::Week) + ", " +
                        sum(Bucket::NoDate) + ", COUNT(*)" + entriesFrom());
  bindDays(st, userId, days);
  st.step();
  return {{"overdue", st.i64(0)}, {"today", st.i64(1)}, {"week", st.i64(2)}, {"noDate", st.i64(3)}, {"total", st.i64(4)}};
}

Page pageOf(store::TenantScope& scope, std::int64_t userId, const DayWindow& days, Bucket bucket,
            const std::optional<Position>& after, int limit) {
  auto st = scope.query(
      "SELECT w.public_id, w.kind, w.title, w.priority, w.due_at, w.status, g.name, tm.name, "
      "(SELECT COUNT(*) FROM checklist_items c WHERE c.work_item_id = w.id), "
      "(SELECT COUNT(*) FROM checklist_items c WHERE c.work_item_id = w.id AND c.done = 1), "
      "m.acknowledged_at, m.acknowledged_due_at, m.snoozed_until, " +
      kSortDue + ", " + kRank + ", " + work::noteFileCountsSql() + entriesFrom() + " AND (" + bucketCondition(bucket) +
      ") AND (:afterDue IS NULL OR (" + kSortDue + ", " + kRank +
      ", w.public_id) > (:afterDue, :afterRank, :afterId)) ORDER BY 14, 15, w.public_id LIMIT :limit");
  bindDays(st, userId, days);
  bindIfNamed(st, ":afterDue", after ? std::optional(after->due) : std::nullopt);
  bindIfNamed(st, ":afterRank", after ? std::optional<std::int64_t>(after->rank) : std::nullopt);
  bindIfNamed(st, ":afterId", after ? std::optional(after->publicId) : std::nullopt);
  // One row more than the page tells whether another page follows.
  bindIfNamed(st, ":limit", static_cast<std::int64_t>(limit) + 1);

  Page page;
  std::optional<Position> last;
  int taken = 0;
  while (st.step()) {
    if (taken == limit) {
      page.nextCursor = encodeCursor(*last);
      break;
    }
    const bool task = st.text(1) == "task";
    const auto dueAt = st.optI64(4);
    const Marks marks{.acknowledgedAt = st.optI64(10), .acknowledgedDueAt = st.optI64(11),
                      .snoozedUntil = st.optI64(12)};
    page.items.push_back({
        {"entityType", st.text(1)},
        {"entityPublicId", st.text(0)},
        {"title", st.text(2)},
        {"priority", st.text(3)},
        {"state", entryState(marks, dueAt, days.now)},
        {"dueAtUtc", dueAt ? json(util::isoFromSeconds(*dueAt)) : json(nullptr)},
        {"groupName", st.isNull(6) ? json(nullptr) : json(st.text(6))},
        {"teamName", st.isNull(7) ? json(nullptr) : json(st.text(7))},
        {"voiceNoteCount", st.i64(16)},
        {"attachmentCount", st.i64(15)},
        {"progress", task ? json(work::progressOf(st.text(5), st.i64(8), st.i64(9))) : json(nullptr)},
    });
    last = Position{.due = st.i64(13), .rank = static_cast<int>(st.i64(14)), .publicId = st.text(0)};
    ++taken;
  }
  return page;
}

}  // namespace vorandell::inbox
