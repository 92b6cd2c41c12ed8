#pragma once
// Saved views: each user's named configurations of the task and reminder screens, one of them per
// scope optionally the default. A view is seen and changed by its owner only.
#include "api/router.h"
#include "app/context.h"

namespace vorandell::views {

void registerRoutes(api::Router& router, app::Context& context);

}  // namespace vorandell::views
