// Test controls of the payment provider double, registered only with --test-clock.
#include "api/errors.h"
#include "api/validate.h"
#include "billing/renewals.h"
#include "billing/route_parts.h"
#include "util/clock.h"

namespace vorandell::billing {

namespace {

using nlohmann::json;

// Ends the current period of the caller's organisation (or, for a super administrator, the
// organisation named by tenantId) now, and runs its renewal as the scheduler would.
api::Response chargeNow(api::Request& r, Billing& billing) {
  const auto& body = r.json();
  api::Fields f(body);
  // The problems found while reading the body are raised by check(), so it comes before the first
  // use of `wanted`.
  f.onlyKnown({"tenantId"});
  const auto wanted = f.optionalText("tenantId", {.max = 64});
  f.check();
  auto tenantId = r.user().tenantId;
  // Naming one's own organisation is the same as naming none, so the role is tested only when the
  // public id differs from the caller's.
  if (wanted && *wanted != r.user().tenantPublicId) {
    if (!r.user().isSuperAdmin) throw api::forbidden("Only a super administrator may renew another organization");
    auto st = r.db().query("SELECT id FROM tenants WHERE public_id = ?", *wanted);
    if (!st.step()) throw api::notFound("Organization not found");
    // The query turns the public id into the internal one, which all the billing calls below take.
    tenantId = st.i64(0);
  }
  const auto now = util::nowSeconds();
  // Order matters: the subscription is loaded after catchUp, so the cancelled test sees the state
  // that call leaves, and loaded again after startPeriodNow, so the answer carries the new status.
  catchUp(r.db(), billing, tenantId, now);
  const auto s = loadSubscription(r.db(), billing, tenantId);
  if (s.status == "cancelled") throw api::conflict("SUBSCRIPTION_CANCELLED", "A cancelled subscription does not renew");
  const auto receipt = startPeriodNow(r.db(), billing, tenantId, now);
  const auto after = loadSubscription(r.db(), billing, tenantId);
  // startPeriodNow may yield no receipt; then receiptIssued is false and the "receipt" key is
  // absent.
  json answer = {{"status", after.status}, {"receiptIssued", receipt.has_value()}};
  if (receipt) answer["receipt"] = receiptById(r.db(), tenantId, *receipt)->publicId;
  return api::Response::ok(answer);
}

api::Response arm(Billing& billing, Control control) {
  billing.provider.arm(control);
  return api::Response::ok(json::object());
}

}  // namespace

// Each handler captures the shared_ptr by value, so the Billing object lives as long as the router
// keeps the handlers.
void registerTestControls(api::Router& router, std::shared_ptr<Billing> billing) {
  router.post("/test/billing/charge-now", [billing](api::Request& r) { return chargeNow(r, *billing); });
  router.post("/test/billing/fail-next-charge", [billing](api::Request&) { return arm(*billing, Control::FailNextCharge); });
  router.post("/test/billing/decline-next-capture",
              [billing](api::Request&) { return arm(*billing, Control::DeclineNextCapture); });
  router.post("/test/billing/fail-next-cancel", [billing](api::Request&) { return arm(*billing, Control::FailNextCancel); });
}

}  // namespace vorandell::billing
