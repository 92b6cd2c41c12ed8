/*
 * Answers who may act on billing, either as a yes or no or by throwing a 403 before a handler does
 * any work.
 */
#include "billing/access.h"

#include "api/errors.h"

namespace vorandell::billing {

bool isSubscriptionOwner(const api::Principal& p) { return p.isSuperAdmin || p.isTenantOwner || p.hasRole("tenant_owner"); }

void requireSubscriptionOwner(const api::Request& r) {
  if (!isSubscriptionOwner(r.user())) {
    throw api::HttpError(403, "SUBSCRIPTION_OWNER_REQUIRED", "Only the organization's owner can manage the subscription");
  }
}

void requirePaymentAccess(const api::Request& r) {
  // An "admin" passes here but not in requireSubscriptionOwner, so administrators can read
  // payments without changing the plan.
  if (!r.user().hasAnyRole({"tenant_owner", "admin"}) && !isSubscriptionOwner(r.user())) {
    throw api::HttpError(403, "PAYMENT_ACCESS_REQUIRED", "You do not have access to the payment history");
  }
}

void requireSuperAdmin(const api::Request& r) {
  if (!r.user().isSuperAdmin) {
    throw api::HttpError(403, "SUPER_ADMIN_REQUIRED", "Only a super administrator can record payments");
  }
}

}  // namespace vorandell::billing
