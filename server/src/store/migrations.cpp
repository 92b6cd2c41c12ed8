/*
 * Brings a database up to the build's schema by running the migrations whose numbers it has not
 * recorded. Both lists of numbers are checked before the first migration runs. A failure ends the
 * run but keeps the migrations already committed, so the next start resumes at the one that
 * failed.
 */
#include "store/migrations.h"

#include <algorithm>
#include <set>

#include "util/clock.h"

namespace vorandell::store {

int migrate(Connection& connection, const std::vector<Migration>& migrations) {
  connection.execScript(
      "CREATE TABLE IF NOT EXISTS schema_migrations ("
      " version INTEGER PRIMARY KEY, name TEXT NOT NULL, applied_at INTEGER NOT NULL)");
  std::set<int> applied;
  for (auto st = connection.query("SELECT version FROM schema_migrations"); st.step();) {
    applied.insert(static_cast<int>(st.i64(0)));
  }
  std::set<int> known;
  for (const auto& m : migrations) {
    // Without this check, a second migration with an already recorded number would be skipped
    // silently.
    if (!known.insert(m.version).second) {
      throw StoreError(SQLITE_ERROR, "two migrations share the number " + std::to_string(m.version));
    }
  }
  for (int version : applied) {
    if (!known.count(version)) {
      throw StoreError(SQLITE_ERROR, "the database has migration " + std::to_string(version) +
                                         ", which this build does not know; use a newer build");
    }
  }
  std::vector<Migration> pending;
  std::copy_if(migrations.begin(), migrations.end(), std::back_inserter(pending),
               [&](const Migration& m) { return !applied.count(m.version); });
  // Order comes from the numbers, not the list: with 1 and 2 applied and 4, 3 pending, 3 runs
  // first and the result is 2.
  std::sort(pending.begin(), pending.end(), [](const auto& a, const auto& b) { return a.version < b.version; });
  for (const auto& m : pending) {
    // The script and its record commit together or not at all, so a script must not contain its
    // own BEGIN or COMMIT.
    Transaction tx(connection);
    try {
      connection.execScript(m.sql);
    } catch (const StoreError& e) {
      throw StoreError(e.code(), "migration " + std::string(m.name) + " failed: " + e.what());
    }
    connection.run("INSERT INTO schema_migrations (version, name, applied_at) VALUES (?, ?, ?)", m.version,
                   m.name, util::nowSeconds());
    tx.commit();
  }
  return static_cast<int>(pending.size());
}

}  // namespace vorandell::store
