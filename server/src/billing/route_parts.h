#pragma once
// The billing routes, by group; registered together by billing/routes.cpp.
#include <memory>

#include "api/router.h"
#include "billing/billing.h"

namespace vorandell::billing {

void registerSubscriptionRoutes(api::Router& router, std::shared_ptr<Billing> billing);
void registerReceiptRoutes(api::Router& router, std::shared_ptr<Billing> billing);
void registerOrderRoutes(api::Router& router, std::shared_ptr<Billing> billing);
void registerCheckoutPage(api::Router& router, std::shared_ptr<Billing> billing);
void registerTestControls(api::Router& router, std::shared_ptr<Billing> billing);

// The organisation of the request, its billing caught up to now.
std::int64_t caughtUpTenant(api::Request& r, Billing& billing);

}  // namespace vorandell::billing
