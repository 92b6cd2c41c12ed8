/*
 * Serves tasks and reminders with one set of handlers, told apart by Kind. Reading goes through
 * itemSelect and itemJson, and the lists and single lookups share the filter of mineWhere. Changes
 * to an existing item load it into a Stored, modify that copy, pass a status change through
 * setStatus and write everything back with saveStored, which also recomputes the next notice.
 * Create, update, reorder and complete then hand the notifier snapshots of the item. For a
 * repeating item, seriesStart anchors the rule while dueAt is the current occurrence, and
 * completing it moves dueAt on.
 */
#include "work/items.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "api/errors.h"
#include "api/query.h"
#include "notify/item_events.h"
#include "org/members.h"
#include "tags/tags.h"
#include "util/clock.h"
#include "util/crypto.h"
#include "util/plain_text.h"
#include "work/access.h"
#include "work/completions.h"
#include "work/fields.h"
#include "work/notice.h"
#include "work/schedule.h"

namespace vorandell::work {

namespace {

using nlohmann::json;

constexpr std::size_t kMaxTags = 50;
constexpr std::int64_t kMaxMinutes = 525600;  // one year
constexpr int kMaxListSize = 100;
constexpr long kMaxOffset = 1000000000;

// --- reading ----------------------------------------------------------------------------------

}  // namespace

// Yields two columns for a query that names work_items as w; itemJson reads them at positions 26
// and 27. The first count includes the voice notes of the second.
std::string noteFileCountsSql() {
  return "(SELECT COUNT(*) FROM notes n JOIN attachments a ON a.note_id = n.id "
         " WHERE n.tenant_id = w.tenant_id AND n.work_item_id = w.id), "
         // A voice note is a recording named for the instant it ended, as the client names them.
         "(SELECT COUNT(*) FROM notes n JOIN attachments a ON a.note_id = n.id "
         " WHERE n.tenant_id = w.tenant_id AND n.work_item_id = w.id AND a.content_type LIKE 'audio/%' "
         " AND lower(a.filename) GLOB 'voice-note-[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]*.*')";
}

namespace {

// The column order is a contract with itemJson, which reads by number, so a new column belongs at
// the end. The joins are LEFT joins because an item may have no space, team or assignee, and an
// inner join would drop it from every list.
const std::string& itemSelect() {
  static const std::string sql =
      "SELECT w.public_id, w.title, w.description, w.status, w.priority, w.due_at, w.timezone, w.recurrence_rule, "
      "w.notify_lead_minutes, w.notify_override, w.notify_repeat_minutes, w.notify_desktop, w.notify_mobile, "
      "w.notify_email, g.public_id, tm.public_id, " +
      org::memberSummarySql("u") + ", " + tags::tagSummariesSql("w") +
      ", w.position, w.next_occurrence_at, w.checklist_mode, "
      "(SELECT COUNT(*) FROM checklist_items c WHERE c.work_item_id = w.id), "
      "(SELECT COUNT(*) FROM checklist_items c WHERE c.work_item_id = w.id AND c.done = 1), "
      "w.created_by, w.created_at, w.notify_at, " +
      noteFileCountsSql() +
      " FROM work_items w LEFT JOIN spaces g ON g.id = w.group_id LEFT JOIN teams tm ON tm.id = w.team_id "
      "LEFT JOIN users u ON u.id = w.assignee_id ";
  return sql;
}

// Builds the answer for one row of itemSelect. Reminders leave early with the shared fields;
// checklist, progress and attachment figures are added for tasks only.
json itemJson(store::Statement& st, Kind kind, const api::Principal& viewer) {
  json item = {
      {"publicId", st.text(0)},
      {"title", st.text(1)},
      {"description", textOrNull(st.optText(2))},
      {"status", st.text(3)},
      {"priority", st.text(4)},
      {"dueAtUtc", isoOrNull(st.optI64(5))},
      {"timezone", st.text(6)},
      {"recurrenceRule", textOrNull(st.optText(7))},
      {"notifyLeadMinutes", st.isNull(8) ? json(nullptr) : json(st.i64(8))},
      {"notifyOverride", st.boolean(9)},
      {"notifyAtUtc", isoOrNull(st.optI64(25))},
      {"notifyRepeatMinutes", st.isNull(10) ? json(nullptr) : json(st.i64(10))},
      {"notifyDesktop", st.boolean(11)},
      {"notifyMobile", st.boolean(12)},
      {"notifyEmail", st.boolean(13)},
      {"groupId", textOrNull(st.optText(14))},
      {"teamId", textOrNull(st.optText(15))},
      {"assignee", org::memberFromSql(st.optText(16))},
      {"tags", org::parseJsonArray(st.text(17))},
      {"position", st.real(18)},
  };
  if (kind == Kind::Reminder) {
    item["nextOccurrenceUtc"] = isoOrNull(st.optI64(19));
    return item;
  }
  const auto items = st.i64(21), done = st.i64(22);
  item["nextOccurrenceUtc"] = isoOrNull(st.optI64(19));
  item["checklistMode"] = st.text(20);
  item["checklistItemCount"] = items;
  item["checklistDoneCount"] = done;
  item["progress"] = progressOf(st.text(3), items, done);
  item["attachmentCount"] = st.i64(26);
  item["voiceNoteCount"] = st.i64(27);
  // False for a viewer who organises work and for the creator of the task; everyone else who sees
  // it gets true.
  item["assigneeOnly"] = !(organisesWork(viewer) || st.i64(23) == viewer.userId);
  // Inbound mail is not received by this service, so no task has an address for it.
  item["inboxAddress"] = nullptr;
  item["createdAt"] = util::isoFromSeconds(st.i64(24));
  return item;
}

// Reads an item back after a write by row id, without the participation filter of getOne. A caller
// whose own change ends their part in the item, such as assigning it to someone else, still gets
// the saved result.
json itemById(api::Request& r, Kind kind, std::int64_t id) {
  auto st = r.tenant().query(itemSelect() + "WHERE w.tenant_id = :tenant AND w.id = ?", id);
  if (!st.step()) throw api::notFound();
  return itemJson(st, kind, r.user());
}

// --- the "mine" lists -------------------------------------------------------------------------

// Every filter is always in the statement and switched off by a NULL parameter, so the statement
// text never depends on the request.
std::string mineWhere() {
  // A group or team id that names nothing makes its subselect NULL, so the comparison matches no
  // item instead of switching the filter off. The assignee filter accepts both the item's own
  // assignee and anyone with a row in assignments. Tags arrive as one JSON array that json_each
  // unfolds, so their number does not change the statement.
  return std::string("WHERE w.tenant_id = :tenant AND w.kind = :kind AND ") + kTakesPartSql +
         " AND (:search IS NULL OR w.title LIKE :search ESCAPE '\\' OR w.description_text LIKE :search ESCAPE '\\')"
         " AND (:group IS NULL OR w.group_id = (SELECT id FROM spaces WHERE tenant_id = :tenant AND public_id = :group))"
         " AND (:team IS NULL OR w.team_id = (SELECT id FROM teams WHERE tenant_id = :tenant AND public_id = :team))"
         " AND (:assignee IS NULL OR EXISTS (SELECT 1 FROM users au WHERE au.tenant_id = :tenant"
         " AND au.public_id = :assignee AND (w.assignee_id = au.id"
         " OR EXISTS (SELECT 1 FROM assignments aa WHERE aa.work_item_id = w.id AND aa.assignee_id = au.id))))"
         " AND (:tags IS NULL OR EXISTS (SELECT 1 FROM work_item_tags wt JOIN tags t ON t.id = wt.tag_id"
         " WHERE wt.work_item_id = w.id AND t.tenant_id = :tenant AND t.public_id IN (SELECT value FROM json_each(:tags))))"
         " AND (:dueFrom IS NULL OR w.due_at >= :dueFrom) AND (:dueTo IS NULL OR w.due_at <= :dueTo)";
}

// The lists show open items first, so finished work never pushes open work off the first page.
constexpr const char* kMineOrder =
    " ORDER BY w.status NOT IN ('todo', 'in_progress', 'pending'), w.position, w.id";

struct ListFilter {
  // An empty optional is bound as NULL and switches its filter off. The tags hold a JSON array as
  // text, and the search is already a LIKE pattern.
  std::optional<std::string> search, group, team, assignee, tags;
  std::optional<std::int64_t> dueFrom, dueTo;
  int limit = kMaxListSize;
  long offset = 0;
};

// Escapes the wildcards so that they match literally, using the backslash that mineWhere declares
// with ESCAPE. Searching for 5% gives the pattern %5\%%, which finds "5%" but not "50".
std::string likePattern(const std::string& text) {
  std::string out = "%";
  for (char c : text) {
    if (c == '%' || c == '_' || c == '\\') out += '\\';
    out += c;
  }
  return out + "%";
}

ListFilter readFilter(const api::Request& r) {
  // The query string is not a JSON body; the empty object only provides a collector, so that all
  // bad parameters are reported together.
  api::Fields f(json::object());
  ListFilter filter;
  const auto param = [&](const char* name) -> std::optional<std::string> {
    auto v = r.queryParam(name);
    // An empty parameter counts as absent, so "groupId=" does not filter for items without a
    // space.
    if (!v || v->empty()) return std::nullopt;
    if (v->size() > 200) {
      f.problem(name, "must have at most 200 characters");
      return std::nullopt;
    }
    return v;
  };
  if (const auto search = param("search")) filter.search = likePattern(*search);
  filter.group = param("groupId");
  filter.team = param("teamId");
  filter.assignee = param("assigneeId");
  // Several tags select the items carrying any of them.
  if (const auto tags = param("tagIds")) {
    json ids = json::array();
    std::size_t start = 0;
    // Splits at commas and skips empty parts: "a,,b" gives a and b. A trailing comma leaves start
    // equal to the size, where substr still returns an empty string.
    while (start <= tags->size()) {
      const auto comma = tags->find(',', start);
      const auto id = tags->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      if (!id.empty()) ids.push_back(id);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    // With only commas in the parameter the filter stays off; an empty JSON array would match no
    // item at all.
    if (!ids.empty()) filter.tags = ids.dump();
  }
  if (const auto limit = api::wholeQueryParam(r, f, "limit", 1, kMaxListSize)) filter.limit = static_cast<int>(*limit);
  if (const auto offset = api::wholeQueryParam(r, f, "offset", 0, kMaxOffset)) filter.offset = *offset;
  // A due-date window, both ends included; undated items fall outside any window.
  const auto instant = [&](const char* name) -> std::optional<std::int64_t> {
    const auto text = param(name);
    if (!text) return std::nullopt;
    const auto parsed = parseInstant(*text);
    if (!parsed) f.problem(name, "must be an ISO 8601 instant such as 2026-03-28T08:00:00.000Z");
    return parsed;
  };
  filter.dueFrom = instant("dueFrom");
  filter.dueTo = instant("dueTo");
  if (filter.dueFrom && filter.dueTo && *filter.dueFrom > *filter.dueTo) f.problem("dueTo", "must not be before dueFrom");
  f.check();
  return filter;
}

// Binds by name, since one statement uses the same parameter in several places.
void bindFilter(store::Statement& st, Kind kind, std::int64_t viewer, const ListFilter& filter) {
  const auto bind = [&](const char* name, const auto& value) {
    // A name the statement does not contain has index 0 and is skipped. This lets the count query
    // and getOne, which have no limit or offset, share this function with the page query.
    if (const int index = st.namedIndex(name)) st.bindValue(index, value);
  };
  bind(":kind", std::string(infoOf(kind).name));
  bind(":viewer", viewer);
  bind(":search", filter.search);
  bind(":group", filter.group);
  bind(":team", filter.team);
  bind(":assignee", filter.assignee);
  bind(":tags", filter.tags);
  bind(":dueFrom", filter.dueFrom);
  bind(":dueTo", filter.dueTo);
  bind(":limit", filter.limit);
  bind(":offset", filter.offset);
}

}  // namespace

// A task without a checklist is either 0 or 100 by its status. Otherwise the percentage is rounded
// to the nearest whole number by adding half the divisor: 2 of 3 gives (400 + 3) / 6 = 67, and 1
// of 3 gives 203 / 6 = 33.
int progressOf(const std::string& status, std::int64_t items, std::int64_t done) {
  // Also guards the division below against a zero divisor.
  if (items == 0) return status == "done" ? 100 : 0;
  return static_cast<int>((200 * done + items) / (2 * items));
}

std::string mineCountSql() { return "SELECT COUNT(*) FROM work_items w " + mineWhere(); }
// Shares mineWhere with the count, so the total and the pages cover the same items. In kMineOrder
// the NOT IN test is 0 for open statuses and 1 for the rest, which sorts open items first; the id
// keeps pages stable among equal positions.
std::string minePageSql() { return itemSelect() + mineWhere() + kMineOrder + " LIMIT :limit OFFSET COALESCE(:offset, 0)"; }

namespace {

// Runs two statements with the same filter: the count ignores limit and offset, so totalItems is
// the size of the whole result and not of the page.
api::Response listMine(api::Request& r, Kind kind) {
  const auto filter = readFilter(r);
  const auto& user = r.user();
  auto scope = r.tenant();
  auto count = scope.query(mineCountSql());
  bindFilter(count, kind, user.userId, filter);
  count.step();
  auto st = scope.query(minePageSql());
  bindFilter(st, kind, user.userId, filter);
  json items = json::array();
  while (st.step()) items.push_back(itemJson(st, kind, user));
  return api::Response::list(items, {{"totalItems", count.i64(0)}});
}

// One item, seen exactly as the "mine" list would show it: otherwise not found, as for another
// organisation's item.
api::Response getOne(api::Request& r, Kind kind) {
  auto st = r.tenant().query(itemSelect() + mineWhere() + " AND w.public_id = :id");
  // A default ListFilter binds NULL everywhere, which leaves tenant, kind and participation as the
  // conditions besides the id.
  bindFilter(st, kind, r.user().userId, ListFilter{});
  st.bindValue(st.namedIndex(":id"), r.param("id"));
  if (!st.step()) throw api::notFound(std::string(infoOf(kind).label) + " not found");
  return api::Response::ok(itemJson(st, kind, r.user()));
}

// --- the stored record ------------------------------------------------------------------------

struct Stored {
  std::string title;
  std::optional<std::string> description;
  std::string status;
  std::string priority = "medium";
  std::optional<std::int64_t> dueAt;
  std::string timezone;
  std::optional<std::string> rule;
  // seriesStart is the instant the rule counts from; nextAt is derived from rule, zone,
  // seriesStart, dueAt and status, and is recomputed by refreshNext.
  std::optional<std::int64_t> seriesStart, nextAt;
  std::optional<std::int64_t> lead;
  bool override = false;
  // notifyAt is the instant of a custom notice; applyBody clears it whenever override is off.
  std::optional<std::int64_t> notifyAt, repeat;
  bool desktop = true, mobile = false, email = false;
  std::optional<std::int64_t> groupId, teamId, assigneeId;
  double position = 0;
  std::string checklistMode = "free";
  std::optional<std::int64_t> completedAt;
};

constexpr const char* kStoredColumns =
    "title, description, status, priority, due_at, timezone, recurrence_rule, series_start_at, next_occurrence_at, "
    "notify_lead_minutes, notify_override, notify_at, notify_repeat_minutes, notify_desktop, notify_mobile, "
    "notify_email, group_id, team_id, assignee_id, position, checklist_mode, completed_at";

// Reads the whole record by the order of kStoredColumns. Since saveStored writes every one of
// these columns back, a column that is added to the save but not loaded here would be overwritten
// with its default.
Stored loadStored(store::TenantScope& scope, std::int64_t id) {
  auto st = scope.query(std::string("SELECT ") + kStoredColumns + " FROM work_items WHERE tenant_id = :tenant AND id = ?", id);
  if (!st.step()) throw api::notFound();
  Stored s;
  s.title = st.text(0);
  s.description = st.optText(1);
  s.status = st.text(2);
  s.priority = st.text(3);
  s.dueAt = st.optI64(4);
  s.timezone = st.text(5);
  s.rule = st.optText(6);
  s.seriesStart = st.optI64(7);
  s.nextAt = st.optI64(8);
  s.lead = st.optI64(9);
  s.override = st.boolean(10);
  s.notifyAt = st.optI64(11);
  s.repeat = st.optI64(12);
  s.desktop = st.boolean(13);
  s.mobile = st.boolean(14);
  s.email = st.boolean(15);
  s.groupId = st.optI64(16);
  s.teamId = st.optI64(17);
  s.assigneeId = st.optI64(18);
  s.position = st.real(19);
  s.checklistMode = st.text(20);
  s.completedAt = st.optI64(21);
  return s;
}

// Decides whether an item still has a next occurrence, whether its notice is treated as open, and
// whether a status change takes back a completion.
bool isOpen(const std::string& status) {
  return status == "todo" || status == "in_progress" || status == "pending";
}

// Every write of an item goes through here, so the plain-text description and the next notice
// follow each save, completion, reopening, snooze and reorder.
void saveStored(store::TenantScope& scope, std::int64_t id, const Stored& s) {
  // Without a description the plain text becomes NULL too, so the search cannot find text that was
  // removed.
  const auto descriptionText = s.description ? std::optional(util::plainText(*s.description)) : std::nullopt;
  // Computed from the state about to be saved, so a new due instant, lead time or status takes
  // effect in the same write.
  const auto nextNotice = nextNoticeAt({.dueAt = s.dueAt,
                                        .leadMinutes = s.lead,
                                        .override = s.override,
                                        .customAt = s.notifyAt,
                                        .repeatMinutes = s.repeat,
                                        .open = isOpen(s.status)},
                                       util::nowSeconds());
  scope.run(
      "UPDATE work_items SET title = ?, description = ?, description_text = ?, status = ?, priority = ?, due_at = ?, "
      "timezone = ?, recurrence_rule = ?, series_start_at = ?, next_occurrence_at = ?, notify_lead_minutes = ?, "
      "notify_override = ?, notify_at = ?, notify_repeat_minutes = ?, next_notice_at = ?, notify_desktop = ?, "
      "notify_mobile = ?, notify_email = ?, group_id = ?, team_id = ?, assignee_id = ?, position = ?, "
      "checklist_mode = ?, completed_at = ?, updated_at = ? WHERE tenant_id = :tenant AND id = ?",
      s.title, s.description, descriptionText, s.status, s.priority, s.dueAt, s.timezone, s.rule, s.seriesStart,
      s.nextAt, s.lead, s.override, s.notifyAt, s.repeat, nextNotice, s.desktop, s.mobile, s.email, s.groupId,
      s.teamId, s.assigneeId, s.position, s.checklistMode, s.completedAt, util::nowSeconds(), id);
}

// The occurrence after the current due instant, kept while the item is open and its rule runs.
void refreshNext(Stored& s) {
  // Cleared first, so an item that is closed, undated or without a rule never keeps an old next
  // occurrence.
  s.nextAt.reset();
  if (s.rule && s.seriesStart && s.dueAt && isOpen(s.status)) {
    s.nextAt = occurrenceAfter({*s.rule, s.timezone, *s.seriesStart}, *s.dueAt);
  }
}

// Completing a recurring item moves it to its next occurrence, open again with its checklist
// unticked; once COUNT or UNTIL is reached (or without a rule) the item is completed for good.
// Returns whether the item moved.
bool finish(Stored& s, Kind kind) {
  if (s.rule && s.seriesStart && s.dueAt) {
    // Steps from the current due instant, not from now. With a daily rule from 1 March and
    // COUNT=3, completing the occurrence of 2 March moves the item to 3 March; completing that one
    // finds no next occurrence and falls through to the done status.
    if (const auto next = occurrenceAfter({*s.rule, s.timezone, *s.seriesStart}, *s.dueAt)) {
      s.dueAt = next;
      s.status = infoOf(kind).openStatus;
      s.completedAt.reset();
      // Must follow the new due instant and the open status, because it reads both.
      refreshNext(s);
      return true;
    }
  }
  s.status = infoOf(kind).doneStatus;
  s.completedAt = util::nowSeconds();
  s.nextAt.reset();
  return false;
}

void untickChecklist(store::TenantScope& scope, std::int64_t itemId) {
  scope.run("UPDATE checklist_items SET done = 0, done_at = NULL, done_by = NULL WHERE tenant_id = :tenant AND "
            "work_item_id = ?",
            itemId);
}

// Sets the status the way every entry point does: to the done status it completes the item
// (advancing a recurring one), to any other status it reopens it. Completions are logged here, the
// one place every completion and reopening passes, with `actorId` as the one who acted.
void setStatus(store::TenantScope& scope, std::int64_t id, Stored& s, Kind kind, const std::string& status,
               std::int64_t actorId) {
  if (status == infoOf(kind).doneStatus) {
    // Completing an item that is already done changes nothing, so a repeated request does not log
    // a second completion.
    if (s.status == status) return;
    // Logged before finish, which may move dueAt on; the row has to hold the due instant of the
    // occurrence just completed.
    logCompletion(scope, {.itemId = id, .kind = kind, .dueAt = s.dueAt, .actorId = actorId,
                          .assigneeId = s.assigneeId, .groupId = s.groupId, .teamId = s.teamId});
    // Only an item that moved to its next occurrence starts with a fresh checklist; one completed
    // for good keeps its ticks.
    if (finish(s, kind)) untickChecklist(scope, id);
    return;
  }
  // The logged completion is taken back only when a done item becomes open again. Going from done
  // to cancelled or archived keeps it, and so does changing one open status to another.
  if (s.status == infoOf(kind).doneStatus && isOpen(status)) forgetLatestCompletion(scope, id);
  s.status = status;
  s.completedAt.reset();
  // Depends on the new status: cancelling clears the next occurrence, and reopening a repeating
  // item brings it back.
  refreshNext(s);
}

// --- save bodies ------------------------------------------------------------------------------

api::Patch<std::int64_t> reference(api::Fields& f, store::TenantScope& scope, const char* name,
                                   std::optional<std::int64_t> (*lookup)(store::TenantScope&, std::string_view),
                                   const char* what) {
  // Resolves the public id in a reference field to a row id through the given lookup. Three
  // outcomes leave here: not present keeps the old reference, present without a value clears it,
  // and present with a value replaces it.
  auto text = f.patchText(name, {.max = 64, .nullable = true});
  api::Patch<std::int64_t> out;
  out.present = text.present;
  if (text.value) {
    out.value = lookup(scope, *text.value);
    if (!out.value) {
      f.problem(name, std::string("is not ") + what + " of this organisation");
      // An unknown id must not look like a request to clear the reference.
      out.present = false;
    }
  }
  return out;
}

struct BodyResult {
  // No value leaves the tags as they are; an empty vector removes them all.
  std::optional<std::vector<std::int64_t>> tags;  // tag rows
  std::optional<std::string> status;  // a task status to apply through setStatus
};

// Applies a save body or a partial body to `s`. Every field present is applied; absent fields keep
// their values. The series of a recurring item restarts at the due instant when a body carrying the
// rule (the editor's save) changes the rule, the zone or the due instant; a moved due instant alone
// (snooze, calendar drag) moves only the current occurrence.
BodyResult applyBody(api::Request& r, Kind kind, Stored& s, bool creating) {
  // Works on the caller's copy and collects every problem before f.check() throws, so a refused
  // body never reaches saveStored. The order matters: the zone is read before the local due text
  // that needs it, and the due instant before the checks on rule and series.
  const json& body = r.json();
  api::Fields f(body);
  if (kind == Kind::Task) {
    f.onlyKnown({"title", "description", "dueAtLocal", "dueAtUtc", "timezone", "status", "priority", "groupId",
                 "teamId", "assigneeId", "tagIds", "notifyDesktop", "notifyMobile", "notifyEmail", "recurrenceRule",
                 "notifyLeadMinutes", "notifyOverride", "notifyAtUtc", "notifyRepeatMinutes", "checklistMode"});
  } else {
    f.onlyKnown({"title", "description", "dueAtLocal", "dueAtUtc", "timezone", "priority", "groupId", "teamId",
                 "assigneeId", "tagIds", "notifyDesktop", "notifyMobile", "notifyEmail", "recurrenceRule",
                 "notifyLeadMinutes", "notifyOverride", "notifyAtUtc", "notifyRepeatMinutes"});
  }
  auto scope = r.tenant();
  BodyResult result;
  // The state before this body, needed at the end to tell whether rule, zone or due instant really
  // changed.
  const auto before = s;

  if (creating) s.title = f.requiredText("title", {.max = 500});
  else if (auto title = f.patchText("title", {.max = 500}); title.value) s.title = *title.value;
  if (auto d = f.patchText("description", {.min = 0, .max = 200000, .trim = false, .nullable = true, .multiLine = true});
      d.present) {
    // Null and empty text both clear the description; an absent field keeps it.
    s.description = d.value && !d.value->empty() ? d.value : std::nullopt;
  }
  if (creating && !body.contains("timezone")) f.problem("timezone", "is required");
  if (auto zone = f.patchText("timezone", {.max = 64, .format = api::Format::TimeZone}); zone.value) {
    if (knownZone(*zone.value)) s.timezone = *zone.value;
    else f.problem("timezone", "must be a known IANA time zone");
  }
  if (kind == Kind::Task) {
    result.status = f.optionalEnum("status", {"todo", "in_progress", "done", "cancelled", "archived"});
    if (auto mode = f.optionalEnum("checklistMode", {"free", "sequential", "custom"})) s.checklistMode = *mode;
  }
  if (auto priority = f.optionalEnum("priority", {"low", "medium", "high", "urgent"})) s.priority = *priority;

  // The UTC instant wins; the wall-clock text is read in the item's zone only when it comes alone.
  const auto dueUtc = instantField(f, body, "dueAtUtc");
  auto dueLocal = f.patchText("dueAtLocal", {.max = 30, .nullable = true});
  std::optional<std::int64_t> localInstant;
  if (dueLocal.value) {
    // Uses the zone of this same body if one was sent. For example, 2026-01-15T10:00:00 in
    // Europe/Berlin becomes 09:00 UTC.
    localInstant = localToUtc(*dueLocal.value, s.timezone);
    if (!localInstant) f.problem("dueAtLocal", "must be a date-time as YYYY-MM-DDTHH:mm:ss");
  }
  // The due date is cleared only when one of the two fields was sent and neither gave an instant.
  // With both absent it stays as it is.
  if (dueUtc.value) s.dueAt = dueUtc.value;
  else if (localInstant) s.dueAt = localInstant;
  else if (dueUtc.present || dueLocal.present) s.dueAt.reset();

  if (auto g = reference(f, scope, "groupId", org::spaceId, "a space"); g.present) s.groupId = g.value;
  if (auto t = reference(f, scope, "teamId", org::teamId, "a team"); t.present) s.teamId = t.value;
  if (auto a = reference(f, scope, "assigneeId", org::activeMemberId, "an active member"); a.present) {
    s.assigneeId = a.value;
  }
  if (const auto tagIds = idList(f, body, "tagIds", kMaxTags)) {
    // Set even for an empty list, so that sending [] removes the tags.
    result.tags.emplace();
    for (const auto& tagId : *tagIds) {
      if (const auto row = tags::tagId(scope, tagId)) {
        result.tags->push_back(*row);
      } else {
        f.problem("tagIds", "names a tag that is not one of this organisation");
        break;
      }
    }
  }
  if (auto v = f.optionalBool("notifyDesktop")) s.desktop = *v;
  if (auto v = f.optionalBool("notifyMobile")) s.mobile = *v;
  if (auto v = f.optionalBool("notifyEmail")) s.email = *v;
  if (auto v = f.optionalBool("notifyOverride")) s.override = *v;
  if (auto v = nullableInt(f, body, "notifyLeadMinutes", 0, kMaxMinutes); v.present) s.lead = v.value;
  if (auto v = nullableInt(f, body, "notifyRepeatMinutes", 1, kMaxMinutes); v.present) s.repeat = v.value;
  if (auto v = instantField(f, body, "notifyAtUtc"); v.present) s.notifyAt = v.value;

  // Remembers whether the rule was sent at all, even unchanged; that is what separates an editor's
  // save from a plain move of the due instant.
  const bool ruleInBody = body.contains("recurrenceRule");
  if (auto rule = f.patchText("recurrenceRule", {.min = 0, .max = 500, .nullable = true}); rule.present) {
    // Null, blank and rules that normalise to nothing all become the empty string, which ends the
    // repetition. Comparing normalised text later keeps a mere difference in spelling from
    // restarting the series.
    const auto normalised = rule.value ? normaliseRule(*rule.value) : std::string();
    if (normalised.empty()) {
      s.rule.reset();
    } else if (const auto problem = ruleProblem(normalised)) {
      f.problem("recurrenceRule", *problem);
    } else {
      s.rule = normalised;
    }
  }
  // Checks the merged state and not just the body, so clearing the due date of an item that
  // already repeats is refused as well.
  if (s.rule && !s.dueAt) f.problem("recurrenceRule", "needs a due date");
  if (s.rule && s.override) f.problem("notifyOverride", "a repeating item is notified by lead time only");
  // A custom notice without its instant would never notify; refused when this body sets it up.
  if (s.override && !s.notifyAt && (body.contains("notifyOverride") || body.contains("notifyAtUtc"))) {
    f.problem("notifyAtUtc", "is required while notifyOverride is on (the instant of the custom notice)");
  }
  // With override off the custom instant is dropped, even one sent in the same body, so it cannot
  // come back when override is switched on later.
  if (!s.override) s.notifyAt.reset();
  f.check();

  // Take a weekly rule that started on the 10th and a due date moved to the 12th. Without the rule
  // in the body the start stays on the 10th and the next occurrence is the 17th; with the rule in
  // the body the series restarts on the 12th and the next one is the 19th.
  if (!s.rule) {
    s.seriesStart.reset();
  } else if (creating || !s.seriesStart ||
             (ruleInBody && (s.rule != before.rule || s.timezone != before.timezone || s.dueAt != before.dueAt))) {
    s.seriesStart = s.dueAt;
  }
  // Runs last, since it needs the final rule, zone, series start and due instant. A status from
  // the body is applied later by setStatus, which settles the next occurrence again.
  refreshNext(s);
  return result;
}

void replaceTags(store::TenantScope& scope, std::int64_t id, const std::vector<std::int64_t>& tags) {
  // Replaces the whole set. The link table is reached through work_items, so the tenant condition
  // holds for the delete as well.
  scope.run("DELETE FROM work_item_tags WHERE work_item_id = (SELECT id FROM work_items WHERE tenant_id = :tenant AND id = ?)",
            id);
  for (const auto tag : tags) {
    // Joining on the tenant means a tag is linked only if it belongs to the same organisation as
    // the item.
    scope.run("INSERT INTO work_item_tags (work_item_id, tag_id) SELECT w.id, t.id FROM work_items w JOIN tags t "
              "ON t.tenant_id = w.tenant_id AND t.id = ? WHERE w.tenant_id = :tenant AND w.id = ?",
              tag, id);
  }
}

// --- operations -------------------------------------------------------------------------------

api::Response create(api::Request& r, Kind kind, notify::Notifier& notifier) {
  Stored s;
  // The item starts out open; a status in the body is applied only after the insert, because
  // logging a completion needs the row id.
  s.status = infoOf(kind).openStatus;
  const auto body = applyBody(r, kind, s, true);
  auto scope = r.tenant();
  {
    // Puts the new item behind all others of its kind in the organisation: 1 for the first one,
    // otherwise one more than the highest position.
    auto st = scope.query("SELECT COALESCE(MAX(position), 0) + 1 FROM work_items WHERE tenant_id = :tenant AND kind = ?",
                          std::string(infoOf(kind).name));
    st.step();
    s.position = st.real(0);
  }
  const auto now = util::nowSeconds();
  // Inserts only the identity and a few basic columns. The due date, repetition, notices,
  // references and position follow with saveStored below, so the two belong together.
  scope.run("INSERT INTO work_items (public_id, tenant_id, kind, title, status, priority, timezone, created_by, "
            "created_at, updated_at) VALUES (?, :tenant, ?, ?, ?, ?, ?, ?, ?, ?)",
            util::newPublicId(), std::string(infoOf(kind).name), s.title, s.status, s.priority, s.timezone,
            r.user().userId, now, now);
  const auto id = scope.connection().lastInsertId();
  // A repeating task created as done is logged at once and moves on to its next occurrence.
  if (body.status) setStatus(scope, id, s, kind, *body.status, r.user().userId);
  saveStored(scope, id, s);
  if (body.tags) replaceTags(scope, id, *body.tags);
  notify::itemChanged(notifier, scope, r.user(), notify::ItemChange::Created, std::nullopt, notify::snapshotItem(scope, id));
  return api::Response::ok(itemById(r, kind, id), 201);
}

api::Response update(api::Request& r, Kind kind, notify::Notifier& notifier) {
  const auto item = openItem(r, kind, r.param("id"));
  requireManage(item);
  auto scope = r.tenant();
  auto s = loadStored(scope, item.id);
  // Has to be taken before the first write, so that the notifier can compare the item before and
  // after.
  const auto before = notify::snapshotItem(scope, item.id);
  const auto body = applyBody(r, kind, s, false);
  if (body.status) setStatus(scope, item.id, s, kind, *body.status, r.user().userId);
  saveStored(scope, item.id, s);
  // Comes before the second snapshot, which should show the item with its new tags.
  if (body.tags) replaceTags(scope, item.id, *body.tags);
  notify::itemChanged(notifier, scope, r.user(), notify::ItemChange::Saved, before, notify::snapshotItem(scope, item.id));
  return api::Response::ok(itemById(r, kind, item.id));
}

// Moving an item in a list: its position, and with a drop on another lane its due instant or
// status. An assignee-only participant may only change the position.
api::Response reorder(api::Request& r, Kind kind, notify::Notifier& notifier) {
  const auto item = openItem(r, kind, r.param("id"));
  const json& body = r.json();
  api::Fields f(body);
  if (kind == Kind::Task) f.onlyKnown({"position", "dueAtUtc", "status"});
  else f.onlyKnown({"position", "dueAtUtc"});
  if (!body.contains("position")) f.problem("position", "is required");
  const auto position = f.optionalNumber("position", -1e15, 1e15);
  const auto due = instantField(f, body, "dueAtUtc");
  // For reminders the field is already refused by onlyKnown, so it is not read.
  const auto status = kind == Kind::Task ? f.optionalEnum("status", {"todo", "in_progress", "done", "cancelled", "archived"})
                                         : std::nullopt;
  f.check();
  // A body with only a position passes here for anyone openItem lets in; a due date, even null, or
  // a status needs the right to manage.
  if (due.present || status) requireManage(item);
  auto scope = r.tenant();
  auto s = loadStored(scope, item.id);
  const auto before = notify::snapshotItem(scope, item.id);
  // The position is stored on the item itself, so the move shows in the lists of everyone who
  // takes part.
  s.position = *position;
  if (due.present) {
    // The start of the series stays where it is, so dragging a weekly item shifts this occurrence
    // only and later ones keep their rhythm.
    s.dueAt = due.value;
    if (s.rule && !s.dueAt) {
      f.problem("dueAtUtc", "a repeating item needs a due date");
      f.check();
    }
    refreshNext(s);
  }
  // Comes after the due date, so a drop that also completes the item logs the new due instant and
  // advances the series from there.
  if (status) setStatus(scope, item.id, s, kind, *status, r.user().userId);
  saveStored(scope, item.id, s);
  notify::itemChanged(notifier, scope, r.user(), notify::ItemChange::Moved, before, notify::snapshotItem(scope, item.id));
  return api::Response::ok(itemById(r, kind, item.id));
}

// Everyone who takes part in an item may mark it done or open it again: an assignee finishing
// their work must be able to say so, even where they may change nothing else about the task.
api::Response complete(api::Request& r, Kind kind, bool done, notify::Notifier& notifier) {
  const auto item = openItem(r, kind, r.param("id"));
  api::Fields f(r.json());
  // Accepts no field at all; the path alone says what to do.
  f.onlyKnown({});
  f.check();
  auto scope = r.tenant();
  auto s = loadStored(scope, item.id);
  const auto before = notify::snapshotItem(scope, item.id);
  // Reopening sets the kind's open status even on an item that was not done, for example one in
  // progress; setStatus takes a completion back only if the item was done.
  setStatus(scope, item.id, s, kind, done ? infoOf(kind).doneStatus : infoOf(kind).openStatus, r.user().userId);
  saveStored(scope, item.id, s);
  notify::itemChanged(notifier, scope, r.user(), done ? notify::ItemChange::Completed : notify::ItemChange::Reopened,
                      before, notify::snapshotItem(scope, item.id));
  return api::Response::ok(itemById(r, kind, item.id));
}

api::Response remove(api::Request& r, Kind kind, notify::Notifier& notifier) {
  const auto item = openItem(r, kind, r.param("id"));
  requireManage(item);
  auto scope = r.tenant();
  // Once the row is deleted there is nothing left to read, so the snapshot for the notifier is
  // taken first.
  const auto before = notify::snapshotItem(scope, item.id);
  // Checklist items, assignments, their events and tag links go with the item.
  scope.run("DELETE FROM work_items WHERE tenant_id = :tenant AND id = ?", item.id);
  notify::itemDeleted(notifier, scope, before);
  return api::Response::ok(nullptr);
}

// The handlers copy the kind and the pointer. The notifier is dereferenced at each request, so it
// must not be null and has to live as long as the routes are served.
void registerKind(api::Router& router, Kind kind, const std::string& base, notify::Notifier* n) {
  router.get(base + "/mine", [kind](api::Request& r) { return listMine(r, kind); });
  router.get(base + "/{id}", [kind](api::Request& r) { return getOne(r, kind); });
  router.post(base, [kind, n](api::Request& r) { return create(r, kind, *n); });
  router.patch(base + "/{id}", [kind, n](api::Request& r) { return update(r, kind, *n); });
  router.post(base + "/{id}/reorder", [kind, n](api::Request& r) { return reorder(r, kind, *n); });
  router.post(base + "/{id}/complete", [kind, n](api::Request& r) { return complete(r, kind, true, *n); });
  router.post(base + "/{id}/reopen", [kind, n](api::Request& r) { return complete(r, kind, false, *n); });
  router.del(base + "/{id}", [kind, n](api::Request& r) { return remove(r, kind, *n); });
}

}  // namespace

// Both kinds get the same set of routes under their own base path, so a route added in
// registerKind appears for tasks and reminders alike.
void registerItemRoutes(api::Router& router, notify::Notifier* notifier) {
  registerKind(router, Kind::Task, "/tasks", notifier);
  registerKind(router, Kind::Reminder, "/reminders", notifier);
}

}  // namespace vorandell::work
