#pragma once
// The demo organisation's spaces, teams and work, created through the service's own routes so the
// records obey every rule a client's would.
#include "api/router.h"
#include "app/context.h"

namespace vorandell::app {

// Run once, right after the demo organisation and its users were created; dates are relative to
// now so a fresh demo always has work overdue, due today and coming up.
void seedDemoWork(const Context& context, const api::Router& router);

}  // namespace vorandell::app
