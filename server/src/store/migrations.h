#pragma once
// Numbered schema migrations (src/store/migrations/NNN_name.sql), embedded at build time and
// applied in order at start-up, each in its own transaction.
#include <string>
#include <vector>

#include "store/db.h"

namespace vorandell::store {

struct Migration {
  int version;
  const char* name;
  const char* sql;
};

const std::vector<Migration>& embeddedMigrations();

// Applies every migration not yet recorded in `schema_migrations`; returns how many ran.
// Refuses a database that records a version this build does not know (written by a newer build).
int migrate(Connection& connection, const std::vector<Migration>& migrations = embeddedMigrations());

}  // namespace vorandell::store
