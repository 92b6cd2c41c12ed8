/*
 * Computes the dashboard's figures from records already in memory: summary counts, daily activity,
 * open items by priority, load per member or space, and the next items due. Each section is
 * counted by its own function from the same records, day window and `now`, with no further
 * queries. The rules for overdue, on time and rounded percentages are defined at the end and
 * shared with the breakdown.
 */
#include "dashboard/stats.h"

#include <algorithm>
#include <map>

#include "util/clock.h"

namespace vorandell::dashboard {

using nlohmann::json;

namespace {

constexpr const char* kPriorities[] = {"low", "medium", "high", "urgent"};

json summaryOf(const Records& records, const Days& days, std::int64_t now) {
  std::int64_t activeReminders = 0, overdue = 0, remindersToday = 0, todo = 0, inProgress = 0;
  for (const auto& item : records.open) {
    if (isOverdue(item, now)) ++overdue;
    // Overdue is counted before this split, so it covers tasks and reminders. A task that is not
    // in progress counts as to do, and the continue keeps tasks out of the reminder figures.
    if (item.task) {
      (item.status == "in_progress" ? inProgress : todo) += 1;
      continue;
    }
    ++activeReminders;
    if (item.dueAt && *item.dueAt >= days.startOfToday() && *item.dueAt < days.endOfToday()) ++remindersToday;
  }
  std::int64_t remindersDone = 0, tasksDone = 0, sample = 0, punctual = 0;
  for (const auto& done : records.done) {
    (done.task ? tasksDone : remindersDone) += 1;
    // Work without a due time can be neither early nor late, so it stays out of the punctuality
    // sample.
    if (!done.dueAt) continue;
    ++sample;
    if (onTime(done)) ++punctual;
  }
  return {{"activeReminders", activeReminders}, {"overdue", overdue},
          {"remindersToday", remindersToday},   {"remindersDone", remindersDone},
          {"tasksTodo", todo},                   {"tasksInProgress", inProgress},
          {"tasksDone", tasksDone},              {"spaces", records.spaces},
          {"punctualityRate", percent(punctual, sample)}, {"punctualitySample", sample}};
}

// A day's overdue work: items due that day, already past, and not completed by the day's end —
// still open, or completed on a later day.
json activityOf(const Records& records, const Days& days, std::int64_t now) {
  // The chart shows the last kActivityDays of the window, which must hold at least that many. With
  // a window of 30 days and a chart of 7, `first` would be 23 and slot 6 would be today.
  const int first = days.count() - kActivityDays;
  std::vector<std::int64_t> completed(kActivityDays, 0), overdue(kActivityDays, 0);
  const auto slot = [&](std::int64_t instant) -> std::optional<int> {
    const auto day = days.dayOf(instant);
    if (!day || *day < first) return std::nullopt;
    return *day - first;
  };
  for (const auto& item : records.open) {
    // This test also guarantees a due time, which the next line dereferences.
    if (!isOverdue(item, now)) continue;
    if (const auto day = slot(*item.dueAt)) ++overdue[*day];
  }
  for (const auto& done : records.done) {
    if (const auto day = slot(done.completedAt)) ++completed[*day];
    if (!done.dueAt) continue;
    // The start of the following day is the end of the due day. An item due Monday at 10:00 and
    // completed Monday at 18:00 adds nothing to Monday's overdue, though it was late; completed
    // Tuesday at 00:00, it does. For today the index reaches count(), which start() accepts.
    if (const auto day = slot(*done.dueAt); day && done.completedAt >= days.start(first + *day + 1)) ++overdue[*day];
  }
  json out = json::array();
  for (int day = 0; day < kActivityDays; ++day) {
    out.push_back({{"day", days.date(first + day)}, {"completed", completed[day]}, {"overdue", overdue[day]}});
  }
  return out;
}

json priorityOf(const Records& records) {
  std::map<std::string, std::int64_t> counts;
  for (const auto& item : records.open) ++counts[item.priority];
  json out = json::array();
  // Indexing the map yields 0 for a priority without items, so all the listed priorities appear,
  // in this fixed order. Any other priority found in the records is left out.
  for (const char* key : kPriorities) out.push_back({{"key", key}, {"value", counts[key]}});
  return out;
}

struct LoadRow {
  Ref ref;
  std::int64_t open = 0, overdue = 0;
};

// Team: every member of the caller's teams, by the items assigned to them. Otherwise the spaces
// holding open items; items without a space have no row to go to.
json loadOf(const Records& records, Scope scope, std::int64_t now) {
  const bool byMember = scope == Scope::Team;
  std::vector<LoadRow> rows;
  std::map<std::string, std::size_t> rowOf;
  const auto rowFor = [&](const Ref& ref) -> LoadRow& {
    // emplace leaves an existing key alone and returns its index. Indexes are kept because the
    // vector moves its rows as it grows; for the same reason the returned reference holds only
    // until the next call.
    const auto [at, added] = rowOf.emplace(ref.key, rows.size());
    if (added) rows.push_back({.ref = ref});
    return rows[at->second];
  };
  if (byMember) {
    // Rows are made beforehand so that members with no open items show zeros.
    for (const auto& member : records.members) rowFor(member);
  }
  for (const auto& item : records.open) {
    const auto& ref = byMember ? item.assignee : item.space;
    // A team's item may be assigned to someone who is not among the reported members; without the
    // count test, that person would gain a row.
    if (!ref || (byMember && !rowOf.count(ref->key))) continue;
    auto& row = rowFor(*ref);
    ++row.open;
    if (isOverdue(item, now)) ++row.overdue;
  }
  std::stable_sort(rows.begin(), rows.end(), [](const LoadRow& a, const LoadRow& b) {
    // Heaviest load first, equal loads by name.
    return a.open != b.open ? a.open > b.open : a.ref.name < b.ref.name;
  });
  json items = json::array();
  for (const auto& row : rows) {
    json entry = {{"key", row.ref.key}, {"name", row.ref.name}, {"open", row.open}, {"overdue", row.overdue}};
    if (row.ref.look) entry[byMember ? "avatarUrl" : "color"] = *row.ref.look;
    items.push_back(std::move(entry));
  }
  return {{"dimension", byMember ? "member" : "space"}, {"items", std::move(items)}};
}

}  // namespace

// The comparison is strict: an item due exactly now is not overdue yet, just as a completion at
// the due instant is on time.
bool isOverdue(const OpenItem& item, std::int64_t now) { return item.dueAt && *item.dueAt < now; }

std::int64_t percent(std::int64_t part, std::int64_t whole) {
  // Integer rounding to the nearest percent, halves up: 1 of 8 is 12.5 percent and gives (200 + 8)
  // / 16 = 13. A zero whole gives 0 instead of dividing by it.
  return whole > 0 ? (200 * part + whole) / (2 * whole) : 0;
}

// False also when there is no due time, so callers that compute a rate test dueAt first.
bool onTime(const Done& done) { return done.dueAt && done.completedAt <= *done.dueAt; }

// The pointers refer into records.open, so the records must outlive the result and stay unchanged.
std::vector<const OpenItem*> upcoming(const Records& records, const Days& days) {
  std::vector<const OpenItem*> out;
  for (const auto& item : records.open) {
    // Counted from midnight and not from now, so an item due earlier today is still listed though
    // it is already overdue.
    if (item.dueAt && *item.dueAt >= days.startOfToday()) out.push_back(&item);
  }
  std::sort(out.begin(), out.end(), [](const OpenItem* a, const OpenItem* b) {
    // The public id settles equal due times, so the cut to kUpcoming below keeps the same items
    // each time.
    return *a->dueAt != *b->dueAt ? *a->dueAt < *b->dueAt : a->publicId < b->publicId;
  });
  if (out.size() > kUpcoming) out.resize(kUpcoming);
  return out;
}

json statsJson(const Records& records, Scope scope, const Days& days, std::int64_t now, const std::string& zone) {
  json next = json::array();
  for (const auto* item : upcoming(records, days)) {
    next.push_back({{"type", item->task ? "task" : "reminder"},
                    {"id", item->publicId},
                    {"title", item->title},
                    {"dueAtUtc", util::isoFromSeconds(*item->dueAt)}});
  }
  return {{"timezone", zone},
          {"summary", summaryOf(records, days, now)},
          {"activity", activityOf(records, days, now)},
          {"priority", priorityOf(records)},
          {"load", loadOf(records, scope, now)},
          {"upcoming", std::move(next)}};
}

}  // namespace vorandell::dashboard
