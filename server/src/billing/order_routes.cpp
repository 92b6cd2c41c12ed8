// Paying for a plan through the provider: create an order, capture it once the payer approved it,
// and pick up the renewal payments the provider collected.
#include "api/errors.h"
#include "api/validate.h"
#include "billing/access.h"
#include "billing/money.h"
#include "billing/renewals.h"
#include "billing/return_url.h"
#include "billing/route_parts.h"
#include "util/clock.h"
#include "util/log.h"

namespace vorandell::billing {

namespace {

using nlohmann::json;

// The configured origins are copied and extended with the web client's address and, when one is
// set, the service's own.
std::vector<std::string> returnOrigins(const app::Settings& settings) {
  auto origins = settings.allowedOrigins;
  origins.push_back(settings.appUrl);
  if (!settings.publicUrl.empty()) origins.push_back(settings.publicUrl);
  return origins;
}

// Prices the plan, opens an order with the provider and records it locally. The subscription
// itself is not changed until capture.
api::Response createOrder(api::Request& r, Billing& billing) {
  requireSubscriptionOwner(r);
  api::Fields f(r.json());
  f.onlyKnown({"planCode", "returnUrl"});
  const auto code = f.requiredText("planCode", {.max = 40});
  const auto returnUrl = f.requiredText("returnUrl", {.max = 2000});
  // The address is judged only if the fields were read without problems, and a bad one joins the
  // field errors reported by check.
  if (f.ok() && !isAllowedReturnUrl(returnUrl, returnOrigins(billing.settings))) {
    f.problem("returnUrl", "must be an address of the web client or of this service");
  }
  f.check();
  auto& db = r.db();
  // Runs before the subscription is loaded, so the comparison below sees the state it leaves
  // behind.
  const auto tenantId = caughtUpTenant(r, billing);
  const auto now = util::nowSeconds();
  const auto* plan = billing.catalogue.find(code);
  if (!plan) throw api::HttpError(404, "PLAN_NOT_FOUND", "There is no plan " + code);
  const auto s = loadSubscription(db, billing, tenantId);
  // Being on the plan is not enough to refuse: an organisation without a provider subscription may
  // order its current plan to start paying through the provider.
  if (plan->code == s.planCode && s.providerSubscriptionId) {
    throw api::conflict("PLAN_UNCHANGED", "The organization already pays for the " + plan->name + " plan");
  }
  // The first month of the plan with the seats and blocks the organisation has now.
  const auto amount = monthlyTotal(*plan, seatsOf(db, tenantId), addonsOf(db, tenantId));
  // Both tests count: a plan that is not freemium can still add up to zero, and there would be
  // nothing to capture.
  if (plan->isFreemium || amount <= 0) {
    throw api::conflict("PAYMENT_NOT_NEEDED", "The " + plan->name + " plan costs nothing; change to it directly");
  }
  // The provider gets decimal text, so 4990 in USD is sent as "49.90".
  const auto order = billing.provider.createOrder(db, r.user().tenantPublicId, plan->name + " plan, monthly", plan->currency,
                                                  decimalText(amount, plan->currency), returnUrl, now);
  // The plan and amount are fixed here and read back by capture, so seats added in the meantime do
  // not change what this order costs.
  db.run("INSERT INTO billing_orders (order_id, tenant_id, plan_code, amount_minor, currency, created_by, created_at) "
         "VALUES (?, ?, ?, ?, ?, ?, ?)",
         order.id, tenantId, plan->code, amount, plan->currency, r.user().userId, now);
  return api::Response::ok({{"orderId", order.id},
                            {"approveUrl", billing.provider.approveUrl(order.id)},
                            {"amount", moneyJson(amount, plan->currency)},
                            {"currency", plan->currency}},
                           201);
}

// The part of a billing_orders row that capture needs. receiptId is empty until the capture has
// been applied.
struct LocalOrder {
  std::string planCode;
  std::int64_t amountMinor;
  std::string currency;
  std::optional<std::int64_t> receiptId;
};

// What the capture did here: the plan, a provider subscription, a new paid period and its receipt.
void applyCapture(store::Connection& db, Billing& billing, std::int64_t tenantId, const std::string& tenantPublicId,
                  const std::string& orderId, const LocalOrder& order, std::int64_t now) {
  const auto s = loadSubscription(db, billing, tenantId);
  const auto& plan = billing.catalogue.planOr(order.planCode);
  // A replaced subscription is cancelled before its id is overwritten, or two would go on
  // collecting. A failed cancellation is only logged, because the new payment has already been
  // taken.
  if (s.providerSubscriptionId && !billing.provider.cancelSubscription(db, *s.providerSubscriptionId, now)) {
    util::logLine("billing: the replaced provider subscription " + *s.providerSubscriptionId + " could not be cancelled");
  }
  const auto value = decimalText(order.amountMinor, order.currency);
  const auto subscriptionId = billing.provider.createSubscription(db, tenantPublicId, plan.code, order.currency, value, now);
  const auto zone = organisationOf(db, tenantId).zone;
  // The paid period starts now, so the anchor is taken from this moment in the organisation's
  // zone, replacing the old billing day.
  const auto anchor = anchorAt(now, zone);
  const auto end = addMonths(now, anchor, zone);
  // Usage starts from zero with the new period. email_reserved is left alone, because mails
  // already reserved will still be settled against it.
  db.run("UPDATE subscriptions SET plan_code = ?, status = 'active', cancelled_at = NULL, provider_subscription_id = ?, "
         "payments_synced_at = ?, period_start = ?, period_end = ?, anchor_day = ?, anchor_time = ?, email_used = 0, "
         "email_reset_pending = 0, updated_at = ? WHERE tenant_id = ?",
         plan.code, subscriptionId, now, now, end, anchor.day, anchor.time, now, tenantId);
  // The receipt has a single line of quantity 1 for the whole order; seats and blocks are already
  // inside that amount.
  const auto receiptId = issueReceipt(db, tenantId,
                                      {.kind = "capture",
                                       .planName = plan.name,
                                       .currency = order.currency,
                                       .paid = true,
                                       .periodStart = now,
                                       .periodEnd = end,
                                       .issuedAt = now,
                                       .lines = {{"plan_order", {{"plan", plan.name}}, 1, order.amountMinor, order.amountMinor}}});
  // Setting receipt_id is what marks the order as done: capture skips the provider and
  // applyCapture once it is present.
  db.run("UPDATE billing_orders SET receipt_id = ?, captured_at = ? WHERE order_id = ?", receiptId, now, orderId);
  refreshStanding(db, tenantId, now);
}

// Takes the payment for an approved order and applies it, then answers with the billing summary.
// The local row is looked up first, so an unknown order never reaches the provider.
api::Response capture(api::Request& r, Billing& billing) {
  requireSubscriptionOwner(r);
  api::Fields f(r.json());
  f.onlyKnown({"orderId"});
  const auto orderId = f.requiredText("orderId", {.max = 64});
  f.check();
  auto& db = r.db();
  const auto tenantId = r.user().tenantId;
  const auto now = util::nowSeconds();
  // Matching on the tenant as well means another organisation's order gets the same 404 as one
  // that does not exist.
  auto st = db.query("SELECT plan_code, amount_minor, currency, receipt_id FROM billing_orders WHERE order_id = ? AND tenant_id = ?",
                     orderId, tenantId);
  if (!st.step()) throw api::HttpError(404, "ORDER_NOT_FOUND", "Order not found");
  const LocalOrder order{st.text(0), st.i64(1), st.text(2), st.optI64(3)};
  // A repeat of a completed capture answers what the first one did.
  if (!order.receiptId) {
    // The third argument depends only on the order id, so a retry for the same order passes the
    // same value.
    const auto result = billing.provider.capture(db, orderId, "capture-" + orderId, now);
    const auto issue = result.issue();
    if (issue == "ORDER_NOT_APPROVED") {
      throw api::conflict("ORDER_NOT_APPROVED", "The payer has not approved this order (or it lapsed)");
    }
    if (issue == "INSTRUMENT_DECLINED") throw api::HttpError(402, "PAYMENT_DECLINED", "The payment was declined");
    // An empty issue means success. Every other issue leaves by an exception, so applyCapture runs
    // only after the provider has accepted.
    if (!issue.empty()) throw api::HttpError(502, "PAYMENT_PROVIDER_ERROR", "The payment provider refused the capture: " + issue);
    applyCapture(db, billing, tenantId, r.user().tenantPublicId, orderId, order, now);
    // The period end has just changed, so the scheduler has to look again; the function may be
    // empty and is tested first.
    if (billing.wake) billing.wake();
  }
  return api::Response::ok(summaryJson(db, billing, tenantId));
}

// Looks for payments the provider has collected and reports whether any came in, with the
// resulting status and mail quota.
api::Response syncPayment(api::Request& r, Billing& billing) {
  requireSubscriptionOwner(r);
  auto& db = r.db();
  const auto tenantId = caughtUpTenant(r, billing);
  const auto found = syncPayments(db, billing, tenantId, util::nowSeconds());
  // Loaded after syncPayments, so the status and quota in the answer include any payment just
  // found.
  const auto s = loadSubscription(db, billing, tenantId);
  const auto& plan = billing.catalogue.planOr(s.planCode);
  auto quota = emailQuotaJson(s, outboundLimitOf(plan, addonsOf(db, tenantId)), true);
  // "Still pending" is what the caller must hear whenever nothing new came in and money is owed.
  if (!found && owesMoney(db, tenantId)) quota["resetPending"] = true;
  return api::Response::ok({{"paymentFound", found}, {"status", s.status}, {"emailQuota", quota}});
}

}  // namespace

// Each handler shares ownership of the billing state through its captured pointer.
void registerOrderRoutes(api::Router& router, std::shared_ptr<Billing> billing) {
  router.post("/subscriptions/create", [billing](api::Request& r) { return createOrder(r, *billing); });
  router.post("/subscriptions/capture", [billing](api::Request& r) { return capture(r, *billing); });
  router.post("/subscriptions/sync-payment", [billing](api::Request& r) { return syncPayment(r, *billing); });
}

}  // namespace vorandell::billing
