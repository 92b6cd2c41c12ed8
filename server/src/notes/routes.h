#pragma once
#include "api/router.h"
#include "app/context.h"

namespace vorandell::notes {

// Notes on tasks, reminders and assignments, and the files of notes and checklist items.
void registerRoutes(api::Router& router, app::Context& context);

}  // namespace vorandell::notes
