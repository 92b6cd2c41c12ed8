#pragma once
// POST /test/clock: sets the service's clock, for test suites. Registered only with --test-clock;
// without it the route does not exist at all.
#include "api/router.h"

namespace vorandell::testclock {

void registerRoutes(api::Router& router);

}  // namespace vorandell::testclock
