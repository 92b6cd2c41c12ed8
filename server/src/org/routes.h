#pragma once
// Spaces (`/groups`), teams with their members and presence (`/teams`), the member directory.
#include "api/router.h"
#include "app/context.h"

namespace vorandell::org {

void registerRoutes(api::Router& router, app::Context& context);

}  // namespace vorandell::org
