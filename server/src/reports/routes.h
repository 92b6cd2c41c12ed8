#pragma once
// /report-schedules: each user's own report schedules, the addresses they may mail, "send now".
#include "api/router.h"
#include "app/context.h"

namespace vorandell::reports {

void registerRoutes(api::Router& router, app::Context& context);

}  // namespace vorandell::reports
