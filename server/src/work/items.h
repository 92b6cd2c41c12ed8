#pragma once
// Tasks and reminders: the "mine" lists, one item by id, create, update, reorder, complete, reopen
// and delete.
#include <cstdint>
#include <string>

#include "api/router.h"
#include "notify/notifier.h"

namespace vorandell::work {

// A task's progress in percent: without checklist items it follows the status; with items it is
// the share done, rounded half up.
int progressOf(const std::string& status, std::int64_t items, std::int64_t done);

// Two select columns for the work item aliased `w`: how many files its notes hold, and how many
// of them are voice notes.
std::string noteFileCountsSql();

// Changes tell people through `notifier` (see notify/item_events.h).
void registerItemRoutes(api::Router& router, notify::Notifier* notifier);

// The two statements behind GET /tasks/mine and /reminders/mine: the total and the page (open
// items first, then by position and id). Named parameters: :tenant, :kind ("task" or "reminder"),
// :viewer (the user's row id), :limit, :offset (NULL is 0), and the filters :search, :group, :team,
// :assignee, :tags, :dueFrom, :dueTo (NULL, the SQLite default, switches one off).
std::string mineCountSql();
std::string minePageSql();

}  // namespace vorandell::work
