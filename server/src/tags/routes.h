#pragma once
// The organisation's tags: list, create, rename or recolour, delete (which strips it from every item).
#include "api/router.h"
#include "app/context.h"

namespace vorandell::tags {

void registerRoutes(api::Router& router, app::Context& context);

}  // namespace vorandell::tags
