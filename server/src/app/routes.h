#pragma once
#include "api/router.h"
#include "app/context.h"

namespace vorandell::app {

// Registers every resource's routes. A new resource adds one line here.
void registerRoutes(api::Router& router, Context& context);

}  // namespace vorandell::app
