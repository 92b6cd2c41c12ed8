// The subscription: summary, plans, plan change, cancel and reactivate, usage add-ons.
#include <algorithm>

#include "api/errors.h"
#include "api/validate.h"
#include "billing/access.h"
#include "billing/email_quota.h"
#include "billing/money.h"
#include "billing/renewals.h"
#include "billing/route_parts.h"
#include "util/clock.h"
#include "util/crypto.h"

namespace vorandell::billing {

namespace {

using nlohmann::json;

// Plan and block sizes are in MB while usage is in bytes; limits are multiplied by this before
// they are compared.
constexpr std::int64_t kMiB = 1048576;
constexpr std::int64_t kMaxUnits = 100;

// The confirmations send an empty object.
void noFields(api::Request& r) {
  // An empty list of known fields makes any field in the body a problem, which check() then
  // reports.
  api::Fields f(r.json());
  f.onlyKnown({});
  f.check();
}

// Both callers throw this before their own UPDATE, which is what makes "nothing was changed" true
// of the subscription.
api::HttpError providerFailed() {
  return {502, "PAYMENT_PROVIDER_ERROR", "The payment provider did not accept the change; nothing was changed"};
}

api::Response summary(api::Request& r, Billing& billing) {
  // Settlements come first, then the rollover: caughtUpTenant is an argument, so it finishes
  // before summaryJson starts reading.
  applyLateSettlements(r.db());
  return api::Response::ok(summaryJson(r.db(), billing, caughtUpTenant(r, billing)));
}

api::Response plans(Billing& billing) {
  json list = json::array();
  for (const auto& plan : billing.catalogue.plans()) list.push_back(planJson(plan));
  return api::Response::ok(list);
}

// 409 PLAN_LIMITS_EXCEEDED when what the organisation holds does not fit in `plan`.
void requireFits(store::Connection& db, std::int64_t tenantId, const Plan& plan, const std::vector<Addon>& addons) {
  // The add-ons are measured against the target plan, so blocks that count today add nothing if
  // that plan has fixed storage. A negative effective size means unlimited and skips the check.
  const auto storage = storageOf(plan, addons);
  const auto used = storageBytesOf(db, tenantId);
  if (storage.effectiveMb() >= 0 && used > storage.effectiveMb() * kMiB) {
    throw api::HttpError(409, "PLAN_LIMITS_EXCEEDED",
                         "Storage in use (" + std::to_string((used + kMiB - 1) / kMiB) + " MB) is more than the " + plan.name +
                             " plan allows (" + std::to_string(storage.effectiveMb()) + " MB); free up files first",
                         {{"metric", "storage"}, {"used", used}, {"limit", storage.effectiveMb() * kMiB}});
  }
  const auto spaces = spacesOf(db, tenantId);
  if (plan.limits.maxGroups >= 0 && spaces > plan.limits.maxGroups) {
    throw api::HttpError(409, "PLAN_LIMITS_EXCEEDED",
                         "The organization has " + std::to_string(spaces) + " spaces; the " + plan.name + " plan allows " +
                             std::to_string(plan.limits.maxGroups),
                         {{"metric", "spaces"}, {"used", spaces}, {"limit", plan.limits.maxGroups}});
  }
}

// Moves to a plan that is free or costs no more than the current one. The checks run from cheap to
// costly, then the provider is changed and last the local row, so a refusal at any step leaves the
// plan as it was.
api::Response changePlan(api::Request& r, Billing& billing) {
  requireSubscriptionOwner(r);
  api::Fields f(r.json());
  f.onlyKnown({"planCode"});
  const auto code = f.requiredText("planCode", {.max = 40});
  f.check();
  auto& db = r.db();
  // Periods that have ended are rolled over before the plan changes, so they are handled on the
  // plan that was in force.
  const auto tenantId = caughtUpTenant(r, billing);
  const auto now = util::nowSeconds();
  const auto s = loadSubscription(db, billing, tenantId);
  const auto* plan = billing.catalogue.find(code);
  if (!plan) throw api::HttpError(404, "PLAN_NOT_FOUND", "There is no plan " + code);
  if (plan->code == s.planCode) throw api::conflict("PLAN_UNCHANGED", "The organization is already on the " + plan->name + " plan");
  const auto& current = billing.catalogue.planOr(s.planCode);
  const auto seats = seatsOf(db, tenantId);
  // A dearer paid plan is paid for first: it comes through a captured order, never a plain change.
  const bool dearer = plan->currency != current.currency || estimatedCost(*plan, seats) > estimatedCost(current, seats);
  if (!plan->isFreemium && dearer) {
    throw api::HttpError(402, "PAYMENT_REQUIRED", "The " + plan->name + " plan costs more; pay for it through the payment provider",
                         {{"estimatedMonthly", moneyJson(estimatedCost(*plan, seats), plan->currency)}, {"currency", plan->currency}});
  }
  const auto addons = addonsOf(db, tenantId);
  // The dearer case has already been turned away, so a client sees the payment demand before any
  // complaint about limits.
  requireFits(db, tenantId, *plan, addons);
  auto providerId = s.providerSubscriptionId;
  if (providerId) {
    // The provider changes first: a local change it refused would leave it charging the old plan.
    const auto cost = monthlyTotal(*plan, seats, addons);
    // An agreement can't go on charging nothing, so a total of zero ends it. Add-ons count here: a
    // free plan with paid blocks keeps the agreement, revised to the blocks' price.
    const bool ok = cost == 0 ? billing.provider.cancelSubscription(db, *providerId, now)
                              : billing.provider.reviseSubscription(db, *providerId, plan->code, decimalText(cost, plan->currency));
    if (!ok) throw providerFailed();
    // Drops the ended agreement's id so that the row no longer points to it.
    if (cost == 0) providerId.reset();
  }
  // Only the plan and the agreement change; the current period, its receipt and the add-ons stay
  // as they are.
  db.run("UPDATE subscriptions SET plan_code = ?, provider_subscription_id = ?, updated_at = ? WHERE tenant_id = ?", plan->code,
         providerId, now, tenantId);
  return api::Response::ok(json::object());
}

api::Response cancel(api::Request& r, Billing& billing) {
  requireSubscriptionOwner(r);
  noFields(r);
  auto& db = r.db();
  // Catching up comes before the status is read, so periods that ended earlier are settled as they
  // stood before the cancellation.
  const auto tenantId = caughtUpTenant(r, billing);
  const auto now = util::nowSeconds();
  const auto s = loadSubscription(db, billing, tenantId);
  if (s.status == "cancelled") throw api::conflict("SUBSCRIPTION_CANCELLED", "The subscription is already cancelled");
  // The provider goes first: were the row cancelled and the provider then refused, it would go on
  // charging for a subscription shown as cancelled.
  if (s.providerSubscriptionId && !billing.provider.cancelSubscription(db, *s.providerSubscriptionId, now)) {
    throw providerFailed();
  }
  // The period's end and the receipts are left alone. A debt therefore outlives the cancellation,
  // and reactivate can compare the stored end with the clock.
  db.run("UPDATE subscriptions SET status = 'cancelled', cancelled_at = ?, past_due_since = NULL, "
         "provider_subscription_id = NULL, updated_at = ? WHERE tenant_id = ?",
         now, now, tenantId);
  return api::Response::ok(json::object());
}

api::Response reactivate(api::Request& r, Billing& billing) {
  requireSubscriptionOwner(r);
  noFields(r);
  auto& db = r.db();
  // Doesn't catch up like the other changes: a period that ended while cancelled is replaced below
  // by one starting now.
  const auto tenantId = r.user().tenantId;
  const auto now = util::nowSeconds();
  const auto s = loadSubscription(db, billing, tenantId);
  if (s.status != "cancelled") throw api::conflict("SUBSCRIPTION_NOT_CANCELLED", "The subscription is not cancelled");
  // Must come before refreshStanding, which moves only active rows to past_due: an organisation
  // with an overdue receipt comes back as past_due at once. The provider agreement dropped by
  // cancel is not restored.
  db.run("UPDATE subscriptions SET status = 'active', cancelled_at = NULL, updated_at = ? WHERE tenant_id = ?", now, tenantId);
  // After the period ended, a new one starts now, with its receipt.
  if (s.periodEnd <= now) startPeriodNow(db, billing, tenantId, now);
  refreshStanding(db, tenantId, now);
  // The new status or period can change what falls due next, so the loop looks again now. wake is
  // set only in a process that runs the scheduler, hence the test.
  if (billing.wake) billing.wake();
  return api::Response::ok(json::object());
}

struct Offer {
  std::int64_t size;  // MB or e-mails per block
  std::int64_t priceMinor;
};

// Missing and unknown values both give nullopt, so the caller has a single case to refuse.
std::optional<std::string> metricOf(api::Request& r) {
  const auto metric = r.queryParam("metric");
  if (metric && (*metric == "storage" || *metric == "outbound_email")) return metric;
  return std::nullopt;
}

Offer offerFor(const Plan& plan, const std::string& metric) {
  // Everything but "storage" gets the e-mail offer, so the metric must be validated first, as both
  // callers do. The block size is the same on all plans; the price is the plan's own.
  return metric == "storage" ? Offer{kStorageBlockMb, plan.storageBlockMinor} : Offer{kEmailBlockCount, plan.emailBlockMinor};
}

api::Response offers(api::Request& r, Billing& billing) {
  const auto metric = metricOf(r);
  if (!metric) {
    throw api::badRequest("VALIDATION_ERROR", "metric must be storage or outbound_email",
                          {{"metric", "must be storage or outbound_email"}});
  }
  // No catching up is needed here, as only the plan code is used.
  const auto s = loadSubscription(r.db(), billing, r.user().tenantId);
  const auto& plan = billing.catalogue.planOr(s.planCode);
  const auto offer = offerFor(plan, *metric);
  json item = {{"metric", *metric}, {"priceMonthly", moneyJson(offer.priceMinor, plan.currency)}, {"currency", plan.currency}};
  // The size goes under a key that depends on the metric, and the answer is a list even though it
  // holds one offer.
  item[*metric == "storage" ? "sizeMb" : "unitCount"] = offer.size;
  return api::Response::ok(json::array({item}));
}

// Adds the blocks to the organisation's holding, then bills the rest of the current period for
// them. Later periods need nothing from here, since the blocks are kept as rows with their own
// price.
api::Response buyAddon(api::Request& r, Billing& billing) {
  requireSubscriptionOwner(r);
  const auto& body = r.json();
  api::Fields f(body);
  f.onlyKnown({"metric", "units"});
  const auto metric = f.requiredEnum("metric", {"storage", "outbound_email"});
  // Blocks are whole: 2.5 is refused, never rounded.
  const auto& unitsValue = body.contains("units") ? body["units"] : json();
  const bool whole = unitsValue.is_number_integer() && unitsValue.get<std::int64_t>() >= 1 &&
                     unitsValue.get<std::int64_t>() <= kMaxUnits;
  if (!whole) f.problem("units", "must be a whole number from 1 to 100");
  f.check();
  const auto units = unitsValue.get<std::int64_t>();

  auto& db = r.db();
  const auto tenantId = caughtUpTenant(r, billing);
  const auto now = util::nowSeconds();
  const auto s = loadSubscription(db, billing, tenantId);
  if (s.status != "active") {
    throw api::conflict("SUBSCRIPTION_NOT_ACTIVE", s.status == "past_due"
                                                       ? "Settle the pending payment before buying more"
                                                       : "Reactivate the subscription before buying more");
  }
  const auto& plan = billing.catalogue.planOr(s.planCode);
  // Raising an unlimited figure would sell blocks that have no effect.
  const bool unlimited = metric == "storage" ? plan.limits.storageMb < 0 : plan.limits.outboundEmailsPerMonth < 0;
  if (unlimited) throw api::conflict("LIMIT_UNLIMITED", "The " + plan.name + " plan has no limit to raise");
  const auto offer = offerFor(plan, metric);
  // Blocks of the same size, price and currency share a row: holding 2 and buying 3 leaves 5. If
  // the price has changed since, a second row is added and the earlier blocks keep what they were
  // bought at.
  db.run("INSERT INTO usage_addons (public_id, tenant_id, metric, units, unit_size, unit_price_minor, currency, created_at, "
         "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (tenant_id, metric, unit_size, unit_price_minor, currency) "
         "DO UPDATE SET units = units + excluded.units, updated_at = excluded.updated_at",
         util::newPublicId(), tenantId, metric, units, offer.size, offer.priceMinor, plan.currency, now, now);

  // The rest of the current period is billed now, on the period's receipt.
  const auto zone = organisationOf(db, tenantId).zone;
  const auto remaining = std::max<std::int64_t>(0, s.periodEnd - now);
  // At least 1, so an empty period can't cause a division by zero; the remainder above is held at
  // 0 in case the period has just ended.
  const auto length = std::max<std::int64_t>(1, s.periodEnd - s.periodStart);
  // Two blocks at 500 with 10 of 30 days left cost 1000 × 864000 / 2592000, which is 333 minor
  // units.
  const auto amount = mulDivHalfUp(units * offer.priceMinor, remaining, length);
  const auto sizeParam = metric == "storage" ? json{{"size", std::to_string(offer.size / 1024) + " GB"}} : json{{"count", offer.size}};
  // The line keeps the full monthly unit price beside the prorated amount, so units times price
  // need not equal the amount.
  Line line{metric == "storage" ? "storage_prorated" : "email_prorated", sizeParam, units, offer.priceMinor, amount};
  line.params["from"] = localDate(now, zone);
  line.params["to"] = localDate(s.periodEnd, zone);
  // A period that cost nothing has no receipt yet, so one is issued with this line alone, unless
  // the prorated amount rounds to zero. Either way the grace time is counted from now.
  if (const auto receipt = periodReceipt(db, tenantId, s.periodStart)) {
    addLine(db, tenantId, *receipt, line, now + billing.graceSeconds);
  } else if (amount > 0) {
    issueReceipt(db, tenantId,
                 {.kind = "period",
                  .planName = plan.name,
                  .currency = plan.currency,
                  .periodStart = s.periodStart,
                  .periodEnd = s.periodEnd,
                  .issuedAt = now,
                  .dueAt = now + billing.graceSeconds,
                  .lines = {line}});
  }
  // Runs after the receipt has changed, because the standing is worked out from the receipts.
  refreshStanding(db, tenantId, now);
  if (billing.wake) billing.wake();
  return api::Response::ok(json::object());
}

}  // namespace

// Each handler holds its own copy of the shared pointer, so the Billing& it passes on stays valid
// as long as the route exists.
void registerSubscriptionRoutes(api::Router& router, std::shared_ptr<Billing> billing) {
  router.get("/me/subscription", [billing](api::Request& r) { return summary(r, *billing); });
  router.get("/me/subscription/plans", [billing](api::Request&) { return plans(*billing); });
  router.post("/me/subscription/plan", [billing](api::Request& r) { return changePlan(r, *billing); });
  router.post("/me/subscription/cancel", [billing](api::Request& r) { return cancel(r, *billing); });
  router.post("/me/subscription/reactivate", [billing](api::Request& r) { return reactivate(r, *billing); });
  router.get("/me/subscription/usage-addons", [billing](api::Request& r) { return offers(r, *billing); });
  router.post("/me/subscription/usage-addons", [billing](api::Request& r) { return buyAddon(r, *billing); });
}

}  // namespace vorandell::billing
