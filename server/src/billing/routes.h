#pragma once
// Billing requests: the subscription and its plans and add-ons, receipts, orders through the
// payment provider double with its approval page, and (with --test-clock) the provider's test
// controls. Registration also starts the billing scheduler of a serving process.
#include "api/router.h"
#include "app/context.h"

namespace vorandell::billing {

void registerRoutes(api::Router& router, app::Context& context);

}  // namespace vorandell::billing
