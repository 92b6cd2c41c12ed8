#pragma once
// GET /dashboard/stats: the dashboard's figures for one scope, in the caller's zone.
#include "api/router.h"
#include "app/context.h"

namespace vorandell::dashboard {

void registerRoutes(api::Router& router, app::Context& context);

}  // namespace vorandell::dashboard
