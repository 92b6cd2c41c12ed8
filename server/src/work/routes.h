#pragma once
// Work items: tasks and reminders, checklists, assignments.
#include "api/router.h"
#include "app/context.h"

namespace vorandell::work {

void registerRoutes(api::Router& router, app::Context& context);

}  // namespace vorandell::work
