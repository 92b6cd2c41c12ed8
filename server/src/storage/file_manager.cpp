/*
 * Lists an organisation's files page by page and deletes a chosen set of them. Both operations
 * collect every input problem in api::Fields, and check() stops the request before any SQL runs.
 * Each then builds one condition used by two statements, so the totals reported and the rows
 * listed or deleted follow the same filter. That condition limits a caller who does not manage
 * every file to files created by that user.
 */
#include "storage/file_manager.h"

#include <algorithm>
#include <map>

#include "api/query.h"
#include "api/validate.h"
#include "storage/stored_files.h"
#include "util/clock.h"

namespace vorandell::storage {

namespace {

using nlohmann::json;

constexpr long kDefaultPageSize = 25;
constexpr long kMaxPageSize = 100;
constexpr long kMaxPage = 1000000;
constexpr std::size_t kMaxSearchLength = 200;
// Counts the entries as sent, so 501 copies of one id are refused although they name a single
// file.
constexpr std::size_t kMaxPurgeIds = 500;

// Sort keys a client may name, and the column each orders by; the row id breaks ties so pages
// never overlap or skip a file.
const std::map<std::string, std::string> kSortColumns = {
    {"size", "size_bytes"}, {"date", "created_at"}, {"name", "filename COLLATE NOCASE"}};

// The query value, or `fallback` when absent or empty; a problem on `name` when it is not one of `allowed`.
std::optional<std::string> choice(const api::Request& r, api::Fields& f, const char* name,
                                  const std::vector<std::string>& allowed, std::optional<std::string> fallback) {
  const auto value = r.queryParam(name);
  if (!value || value->empty()) return fallback;
  if (std::find(allowed.begin(), allowed.end(), *value) != allowed.end()) return value;
  std::string list;
  for (const auto& a : allowed) list += (list.empty() ? "" : ", ") + a;
  f.problem(name, "must be one of " + list);
  // Going on with the fallback lets the other parameters be read too, so one answer can name
  // several problems.
  return fallback;
}

json orNull(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }

}  // namespace

// Listing, purging and both maintenance operations rely on this one test; a role added here gains
// all of them.
bool managesEveryFile(const api::Principal& user) { return user.hasAnyRole({"tenant_owner", "admin"}); }

json listFiles(const api::Request& r) {
  // The values come from the query string; the empty object only gives Fields something to collect
  // their problems on.
  const json none = json::object();
  api::Fields f(none);
  // Pages count from 0: page 2 with a limit of 25 skips 50 rows.
  const long page = api::wholeQueryParam(r, f, "page", 0, kMaxPage).value_or(0);
  const long limit = api::wholeQueryParam(r, f, "limit", 1, kMaxPageSize).value_or(kDefaultPageSize);
  const auto entityType = choice(r, f, "entityType", {std::begin(kEntityTypes), std::end(kEntityTypes)}, std::nullopt);
  // The dereference holds even for a refused value, because the fallback is never empty. The names
  // allowed here must all be keys of kSortColumns, or at() throws below.
  const auto sort = *choice(r, f, "sort", {"size", "date", "name"}, "size");
  const auto order = *choice(r, f, "order", {"desc", "asc"}, "desc");
  std::optional<std::string> search = api::trimmed(r.queryParam("search").value_or(""));
  // A blank search means no filter, not a search for an empty name.
  if (search->empty()) search.reset();
  else if (search->size() > kMaxSearchLength) f.problem("search", "must have at most 200 characters");
  f.check();

  const auto& user = r.user();
  // instr() rather than LIKE, so % and _ in a search are plain characters.
  const std::string files = "SELECT * FROM (" + storedFilesSql() +
                            ") WHERE (? OR created_by = ?) AND (? IS NULL OR entity_type = ?) "
                            "AND (? IS NULL OR instr(lower(filename), lower(?)) > 0)";
  const bool everyFile = managesEveryFile(user);
  auto scope = r.tenant();
  // Each optional filter is bound twice, once for its IS NULL test and once for the comparison; an
  // empty one binds NULL and lets every row through.
  auto count = scope.query("SELECT COUNT(*) FROM (" + files + ")", everyFile, user.userId, entityType, entityType,
                           search, search);
  count.step();
  const std::string direction = order == "asc" ? " ASC" : " DESC";
  json items = json::array();
  // Only fixed text is joined into ORDER BY: the column comes from kSortColumns and the direction
  // from the two literals above. Client values are bound.
  for (auto st = scope.query(files + " ORDER BY " + kSortColumns.at(sort) + direction + ", id" + direction +
                                 " LIMIT ? OFFSET ?",
                             everyFile, user.userId, entityType, entityType, search, search,
                             static_cast<std::int64_t>(limit), static_cast<std::int64_t>(page) * limit);
       st.step();) {
    // The numbers are column positions in storedFilesSql(), passed on by SELECT *; reordering its
    // columns changes what is read here.
    items.push_back({{"publicId", st.text(1)},
                     {"filename", st.text(2)},
                     {"contentType", st.text(3)},
                     {"sizeBytes", st.i64(4)},
                     {"createdAt", util::isoFromSeconds(st.i64(5))},
                     {"entityType", st.text(7)},
                     {"entityPublicId", orNull(st.optText(8))},
                     {"entityLabel", orNull(st.optText(9))}});
  }
  return {{"items", items}, {"totalItems", count.i64(0)}};
}

json purgeFiles(api::Request& r, const ObjectStore& objects) {
  const json& body = r.json();
  api::Fields f(body);
  f.onlyKnown({"attachmentIds"});
  const auto ids = body.find("attachmentIds");
  if (ids == body.end()) {
    f.problem("attachmentIds", "is required");
  } else if (!ids->is_array() || !std::all_of(ids->begin(), ids->end(), [](const json& id) { return id.is_string(); })) {
    f.problem("attachmentIds", "must be a list of file ids");
  } else if (ids->size() > kMaxPurgeIds) {
    f.problem("attachmentIds", "must hold at most " + std::to_string(kMaxPurgeIds) + " ids");
  }
  f.check();

  const auto& user = r.user();
  // IN over json_each takes each id once, however often it is listed.
  const std::string reachable =
      " FROM attachments WHERE tenant_id = :tenant AND public_id IN (SELECT value FROM json_each(?)) "
      "AND (? OR created_by = ?)";
  // The whole list travels as one bound JSON text, so the SQL is the same for any number of ids.
  // An empty list matches nothing and answers zero for both figures.
  const std::string idList = ids->dump();
  const bool everyFile = managesEveryFile(user);
  auto scope = r.tenant();
  std::int64_t freedBytes = 0;
  {
    // The sizes are summed before the delete, as they are gone with the rows afterwards.
    auto st = scope.query("SELECT COALESCE(SUM(size_bytes), 0)" + reachable, idList, everyFile, user.userId);
    st.step();
    freedBytes = st.i64(0);
  }
  const auto deleted = scope.run("DELETE" + reachable, idList, everyFile, user.userId);
  // The same removal as a single file's: object rows go by trigger, bytes after commit.
  objects.purgeRemoved(r.db());
  return {{"deleted", deleted}, {"freedBytes", freedBytes}};
}

}  // namespace vorandell::storage
