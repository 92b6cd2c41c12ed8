#pragma once
// Who may do what with the organisation's billing: everyone reads the subscription; subscription
// owners (super administrators and the organisation's owner) change it; payment access (owners and
// administrators) reads receipts; only super administrators record payments.
#include "api/request.h"

namespace vorandell::billing {

bool isSubscriptionOwner(const api::Principal& p);
// 403 SUBSCRIPTION_OWNER_REQUIRED, PAYMENT_ACCESS_REQUIRED or SUPER_ADMIN_REQUIRED otherwise.
void requireSubscriptionOwner(const api::Request& r);
void requirePaymentAccess(const api::Request& r);
void requireSuperAdmin(const api::Request& r);

}  // namespace vorandell::billing
