/*
 * Counts open items and completions into tallies for the whole scope, for each space and for each
 * member, and returns them as one JSON document. The same records are walked separately for each
 * of the three views, with Tally holding the counting rules they share. Total figures are
 * therefore counted from the records and not summed from the rows. Overdue, on-time and percentage
 * rules come from the dashboard's statistics functions, so both outputs agree on them.
 */
#include "dashboard/breakdown.h"

#include <algorithm>
#include <map>
#include <set>

#include "dashboard/stats.h"
#include "util/clock.h"

namespace vorandell::dashboard {

using nlohmann::json;

namespace {

// Work assigned to someone: completed in the period, or still open (pending, of which overdue).
struct Tally {
  // `sample` counts the completions that had a due time and `punctual` those among them finished
  // on time, so punctual never exceeds sample.
  std::int64_t completed = 0, pending = 0, overdue = 0, unassigned = 0, sample = 0, punctual = 0;

  void addOpen(const OpenItem& item, std::int64_t now) {
    // Unassigned work leaves here, so it enters neither `pending` nor `overdue`, even when its due
    // time has passed.
    if (!item.assignee) {
      ++unassigned;
      return;
    }
    ++pending;
    if (isOverdue(item, now)) ++overdue;
  }
  void addDone(const Done& done) {
    // Punctuality counts completions without an assignee too, while `completed` needs one. The
    // sample can therefore be larger than the completed count.
    if (done.dueAt) {
      ++sample;
      if (onTime(done)) ++punctual;
    }
    if (done.assignee) ++completed;
  }
  // `assigned` is derived, not stored: 3 completed and 1 pending give 4 assigned and a compliance
  // rate of 75.
  json figures() const {
    const auto assigned = completed + pending;
    return {{"assigned", assigned}, {"completed", completed}, {"pending", pending}, {"overdue", overdue},
            {"complianceRate", percent(completed, assigned)}};
  }
};

json nameOrNull(const std::optional<Ref>& ref) { return ref ? json(ref->name) : json(nullptr); }

const char* statusOf(const Tally& t) {
  const auto assigned = t.completed + t.pending;
  // Must be tested first: with nothing assigned, completed == assigned would hold as 0 == 0 and
  // report "complied".
  if (assigned == 0) return "no_assignments";
  if (t.completed == assigned) return "complied";
  if (t.completed == 0) return "not_complied";
  return "partial";
}

struct SpaceRow {
  std::optional<Ref> space;
  Tally tally;
  // Members are told apart by key, so two people with the same name both appear in memberNames
  // while one person appears once.
  std::set<std::string> memberKeys;
  std::vector<std::string> memberNames;

  void saw(const std::optional<Ref>& assignee) {
    if (assignee && memberKeys.insert(assignee->key).second) memberNames.push_back(assignee->name);
  }
};

json spacesOf(const Records& records, std::int64_t now) {
  std::map<std::string, SpaceRow> rows;  // "" holds the items without a space
  const auto rowOf = [&](const std::optional<Ref>& space) -> SpaceRow& {
    auto& row = rows[space ? space->key : ""];
    // Set on each visit, so a row shows the space as the last record read named it; completions
    // are read after open items.
    row.space = space;
    return row;
  };
  for (const auto& item : records.open) {
    auto& row = rowOf(item.space);
    row.tally.addOpen(item, now);
    row.saw(item.assignee);
  }
  for (const auto& done : records.done) {
    auto& row = rowOf(done.space);
    row.tally.addDone(done);
    row.saw(done.assignee);
  }
  std::vector<const SpaceRow*> ordered;
  // Pointers into the map stay valid because nothing is inserted after this point.
  for (const auto& [key, row] : rows) ordered.push_back(&row);
  // By name, the items without a space last.
  std::stable_sort(ordered.begin(), ordered.end(), [](const SpaceRow* a, const SpaceRow* b) {
    // When just one of the two has a space, that one sorts first. When neither has, the comparison
    // is false, as a strict ordering requires.
    if (!a->space || !b->space) return a->space.has_value() > b->space.has_value();
    return a->space->name < b->space->name;
  });
  json out = json::array();
  for (const auto* row : ordered) {
    json members = json::array();
    auto names = row->memberNames;
    std::sort(names.begin(), names.end());
    for (const auto& name : names) members.push_back({{"name", name}});
    json entry = {{"name", nameOrNull(row->space)}, {"members", std::move(members)}, {"unassigned", row->tally.unassigned}};
    entry.update(row->tally.figures());
    out.push_back(std::move(entry));
  }
  return out;
}

json membersOf(const Records& records, std::int64_t now) {
  json out = json::array();
  for (const auto& member : records.members) {
    Tally tally;
    std::map<std::string, json> spaces;  // by name, the null space last
    const auto sawSpace = [&](const std::optional<Ref>& space) {
      // The prefix makes the order: "0" plus the name sorts before "1", so the null entry ends the
      // list whatever the names are. emplace ignores a name already present.
      spaces.emplace(space ? "0" + space->name : "1", json{{"name", nameOrNull(space)}});
    };
    for (const auto& item : records.open) {
      // Work is matched by key against the reported members, so work assigned to anyone outside
      // records.members appears in no member row, though it still counts in the spaces and the
      // summary.
      if (!item.assignee || item.assignee->key != member.key) continue;
      tally.addOpen(item, now);
      sawSpace(item.space);
    }
    for (const auto& done : records.done) {
      if (!done.assignee || done.assignee->key != member.key) continue;
      tally.addDone(done);
      sawSpace(done.space);
    }
    json list = json::array();
    // The keys served only for sorting; the map is discarded afterwards, so its values can be
    // moved out.
    for (auto& [key, space] : spaces) list.push_back(std::move(space));
    json entry = {{"name", member.name},
                  {"spaces", std::move(list)},
                  {"punctualityRate", percent(tally.punctual, tally.sample)},
                  {"punctualitySample", tally.sample},
                  {"status", statusOf(tally)}};
    entry.update(tally.figures());
    out.push_back(std::move(entry));
  }
  return out;
}

}  // namespace

json breakdownJson(const Records& records, const Days& days, std::int64_t now) {
  Tally total;
  for (const auto& item : records.open) total.addOpen(item, now);
  for (const auto& done : records.done) total.addDone(done);
  auto spaces = spacesOf(records, now);
  auto members = membersOf(records, now);
  json summary = total.figures();
  summary.update({{"punctualityRate", percent(total.punctual, total.sample)},
                  {"punctualitySample", total.sample},
                  {"spaces", std::count_if(spaces.begin(), spaces.end(), [](const json& s) { return !s["name"].is_null(); })},
                  {"members", members.size()},
                  {"unassigned", total.unassigned}});
  json next = json::array();
  for (const auto* item : upcoming(records, days)) {
    // upcoming() returns only items with a due time, which is what allows dueAt to be
    // dereferenced.
    next.push_back({{"dueAtUtc", util::isoFromSeconds(*item->dueAt)},
                    {"type", item->task ? "task" : "reminder"},
                    {"title", item->title},
                    {"assigneeName", nameOrNull(item->assignee)},
                    {"spaceName", nameOrNull(item->space)}});
  }
  return {{"summary", std::move(summary)}, {"spaces", std::move(spaces)}, {"members", std::move(members)},
          {"upcoming", std::move(next)}};
}

}  // namespace vorandell::dashboard
