/*
 * Declares the function that adds the caller's own profile and preference requests to the router.
 */
#pragma once
#include "api/router.h"
#include "app/context.h"

namespace vorandell::me {

void registerRoutes(api::Router& router, app::Context& context);

}  // namespace vorandell::me
