#pragma once
// Tasks and reminders: the "mine" lists, create, update, reorder, complete, reopen and delete.
#include <string>

#include "api/router.h"

namespace vorandell::work {

void registerItemRoutes(api::Router& router);

// The two statements behind GET /tasks/mine and /reminders/mine: the total and the page. Named
// parameters: :tenant, :kind ("task" or "reminder"), :viewer (the user's row id), :limit, and the
// filters :search, :group, :team, :assignee, :tags (NULL, the SQLite default, switches one off).
std::string mineCountSql();
std::string minePageSql();

}  // namespace vorandell::work
