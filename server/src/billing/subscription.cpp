/*
 * Reads an organisation's subscription, seats, add-ons and usage from the database and derives
 * prices, limits and the summary from them. loadSubscription is the way in: it creates a missing
 * row first, so even a plain read may write. The add-on helpers and limit functions work only on
 * values already loaded, so callers can try them against a plan the organisation is not on.
 * refreshStanding keeps the stored status in step with the receipts and has to run after they
 * change.
 */
#include "billing/subscription.h"

#include <algorithm>

#include "billing/money.h"
#include "storage/quota.h"
#include "util/clock.h"
#include "util/crypto.h"

namespace vorandell::billing {

using nlohmann::json;

// An unknown tenant yields an empty name, UTC and Spanish instead of an error, and a stored
// language other than "en" also counts as "es".
Organisation organisationOf(store::Connection& db, std::int64_t tenantId) {
  auto st = db.query("SELECT name, COALESCE(timezone, ''), language FROM tenants WHERE id = ?", tenantId);
  if (!st.step()) return {"", "UTC", "es"};
  return {st.text(0), zoneOrUtc(st.text(1)), st.text(2) == "en" ? "en" : "es"};
}

void ensureSubscription(store::Connection& db, const Billing& billing, std::int64_t tenantId) {
  if (db.query("SELECT 1 FROM subscriptions WHERE tenant_id = ?", tenantId).step()) return;
  const auto now = util::nowSeconds();
  const auto zone = organisationOf(db, tenantId).zone;
  const auto anchor = anchorAt(now, zone);
  // Two callers can both pass the SELECT above; OR IGNORE makes a row that breaks a uniqueness
  // constraint a no-op instead of an error. The anchor's day and time are stored beside the period
  // they produced.
  db.run("INSERT OR IGNORE INTO subscriptions (tenant_id, plan_code, status, period_start, period_end, anchor_day, "
         "anchor_time, created_at, updated_at) VALUES (?, ?, 'active', ?, ?, ?, ?, ?, ?)",
         tenantId, billing.catalogue.defaultPlan().code, now, addMonths(now, anchor, zone), anchor.day, anchor.time, now,
         now);
}

Subscription loadSubscription(store::Connection& db, const Billing& billing, std::int64_t tenantId) {
  ensureSubscription(db, billing, tenantId);
  auto st = db.query("SELECT plan_code, status, period_start, period_end, anchor_day, anchor_time, "
                     "provider_subscription_id, payments_synced_at, email_used, email_reserved, email_reset_pending "
                     "FROM subscriptions WHERE tenant_id = ?",
                     tenantId);
  // The result needs no check because ensureSubscription has just run. The column numbers below
  // follow the SELECT list, so the two must change together.
  st.step();
  return {.tenantId = tenantId,
          .planCode = st.text(0),
          .status = st.text(1),
          .periodStart = st.i64(2),
          .periodEnd = st.i64(3),
          .anchor = {static_cast<int>(st.i64(4)), st.text(5)},
          .providerSubscriptionId = st.optText(6),
          .paymentsSyncedAt = st.optI64(7),
          .emailUsed = st.i64(8),
          .emailReserved = st.i64(9),
          .emailResetPending = st.boolean(10)};
}

// Counted afresh on each call, so a user added or deactivated changes the next price without any
// stored figure to update.
std::int64_t seatsOf(store::Connection& db, std::int64_t tenantId) {
  auto st = db.query("SELECT COUNT(*) FROM users WHERE tenant_id = ? AND status = 1 AND is_super_admin = 0", tenantId);
  st.step();
  return st.i64(0);
}

std::vector<Addon> addonsOf(store::Connection& db, std::int64_t tenantId) {
  std::vector<Addon> out;
  for (auto st = db.query("SELECT id, public_id, metric, units, unit_size, unit_price_minor, currency FROM usage_addons "
                          "WHERE tenant_id = ? ORDER BY metric, created_at, id",
                          tenantId);
       st.step();) {
    // Filled by position: the SELECT list must keep the order of Addon's fields.
    out.push_back({st.i64(0), st.text(1), st.text(2), st.i64(3), st.i64(4), st.i64(5), st.text(6)});
  }
  return out;
}

// Counts blocks, not what they hold: 2 blocks of 1024 MB give 2 here and 2048 from addonAmount.
std::int64_t addonUnits(const std::vector<Addon>& addons, const std::string& metric) {
  std::int64_t n = 0;
  for (const auto& a : addons) n += a.metric == metric ? a.units : 0;
  return n;
}

std::int64_t addonAmount(const std::vector<Addon>& addons, const std::string& metric) {
  std::int64_t n = 0;
  for (const auto& a : addons) n += a.metric == metric ? a.units * a.unitSize : 0;
  return n;
}

std::int64_t addonMonthlyMinor(const std::vector<Addon>& addons, const std::string& metric) {
  std::int64_t n = 0;
  for (const auto& a : addons) n += a.metric == metric ? a.monthlyMinor() : 0;
  return n;
}

std::int64_t monthlyTotal(const Plan& plan, std::int64_t seats, const std::vector<Addon>& addons) {
  // Add-ons are summed by metric name, so a new metric costs nothing here until it gets its own
  // term.
  return estimatedCost(plan, seats) + addonMonthlyMinor(addons, "storage") + addonMonthlyMinor(addons, "outbound_email");
}

StorageFigures storageOf(const Plan& plan, const std::vector<Addon>& addons) {
  // On a plan with fixed storage the blocks still held add no room, so effectiveMb() is the plan's
  // own figure.
  return {plan.limits.storageMb, plan.storageFixed ? 0 : addonAmount(addons, "storage")};
}

std::int64_t outboundLimitOf(const Plan& plan, const std::vector<Addon>& addons) {
  // Returns before adding the blocks: a negative limit means unlimited, and -1 plus 500 would turn
  // it into a limit of 499.
  if (plan.limits.outboundEmailsPerMonth < 0) return -1;
  return plan.limits.outboundEmailsPerMonth + addonAmount(addons, "outbound_email");
}

json emailQuotaJson(const Subscription& s, std::int64_t limit, bool alwaysObject) {
  if (limit < 0 && !alwaysObject) return nullptr;
  // Reserved e-mails count towards the percentage although "used" reports only the sent ones.
  const auto taken = s.emailUsed + s.emailReserved;
  // Tenths of a per cent, from integers; a limit of 0 with nothing sent is 0 % used.
  std::int64_t permille = 0;
  // Adding half the limit rounds to the nearest tenth: 200 of 300 gives (200000 + 150) / 300 =
  // 667, shown as 66.7. The cap keeps an organisation over its limit, say after moving to a
  // smaller plan, at 100.
  if (limit > 0) permille = std::min<std::int64_t>(1000, (taken * 1000 + limit / 2) / limit);
  else if (limit == 0) permille = taken > 0 ? 1000 : 0;
  return {{"used", s.emailUsed},
          {"reserved", s.emailReserved},
          {"limit", limit < 0 ? -1 : limit},
          {"percent", static_cast<double>(permille) / 10.0},
          {"resetAt", util::isoFromSeconds(s.periodEnd)},
          {"resetPending", s.emailResetPending}};
}

std::int64_t storageBytesOf(store::Connection& db, std::int64_t tenantId) {
  store::TenantScope scope(db, tenantId);
  return storage::usedBytes(scope);
}

std::int64_t spacesOf(store::Connection& db, std::int64_t tenantId) {
  auto st = db.query("SELECT COUNT(*) FROM spaces WHERE tenant_id = ?", tenantId);
  st.step();
  return st.i64(0);
}

namespace {

std::int64_t openRemindersOf(store::Connection& db, std::int64_t tenantId) {
  auto st = db.query("SELECT COUNT(*) FROM work_items WHERE tenant_id = ? AND kind = 'reminder' AND status = 'pending'",
                     tenantId);
  st.step();
  return st.i64(0);
}

std::string addonName(const Addon& a, const std::string& language) {
  const bool en = language == "en";
  if (a.metric == "storage") {
    // Whole gigabytes read as GB and the rest stay in MB: 2048 becomes "2 GB", 1536 stays "1536
    // MB".
    const auto size = a.unitSize % 1024 == 0 ? std::to_string(a.unitSize / 1024) + " GB" : std::to_string(a.unitSize) + " MB";
    return (en ? "Additional storage " : "Almacenamiento adicional ") + size;
  }
  return (en ? "Additional emails " : "Correos adicionales ") + std::to_string(a.unitSize);
}

}  // namespace

json summaryJson(store::Connection& db, const Billing& billing, std::int64_t tenantId) {
  // The period and e-mail counters come from this one read, so a caller that wants them current
  // must roll the periods over before calling.
  const auto s = loadSubscription(db, billing, tenantId);
  const auto& plan = billing.catalogue.planOr(s.planCode);
  const auto seats = seatsOf(db, tenantId);
  const auto addons = addonsOf(db, tenantId);
  // From here on the local `storage` hides the namespace of the same name.
  const auto storage = storageOf(plan, addons);
  const auto usedBytes = storageBytesOf(db, tenantId);
  const auto language = organisationOf(db, tenantId).language;
  json storageAddons = json::array();
  json usageAddons = json::array();
  // Storage blocks appear in both lists: storageAddons has their name and size, usageAddons the
  // monthly price of each add-on row whatever its metric.
  for (const auto& a : addons) {
    if (a.metric == "storage") {
      storageAddons.push_back({{"publicId", a.publicId}, {"name", addonName(a, language)}, {"units", a.units}, {"unitSizeMb", a.unitSize}});
    }
    usageAddons.push_back({{"metric", a.metric}, {"units", a.units}, {"monthlyTotal", moneyJson(a.monthlyMinor(), a.currency)}});
  }
  return {{"plan", planJson(plan)},
          {"status", s.status},
          {"hasPaypalSubscription", s.providerSubscriptionId.has_value()},
          {"paymentsConfigured", true},
          {"monthlyTotal", moneyJson(monthlyTotal(plan, seats, addons), plan.currency)},
          {"currentPeriodStart", util::isoFromSeconds(s.periodStart)},
          {"currentPeriodEnd", util::isoFromSeconds(s.periodEnd)},
          {"seats", seats},
          {"storage",
           {{"baseMb", storage.baseMb}, {"addonMb", storage.addonMb}, {"effectiveMb", storage.effectiveMb()}, {"usedBytes", usedBytes}}},
          {"storageAddons", storageAddons},
          {"storageAddonMonthlyTotal", moneyJson(addonMonthlyMinor(addons, "storage"), plan.currency)},
          {"usageAddons", usageAddons},
          {"usage",
           {{"storageBytes", usedBytes},
            {"groups", spacesOf(db, tenantId)},
            {"reminders", openRemindersOf(db, tenantId)},
            // Inbound mail is not received by this service, so nothing is counted.
            {"inboundEmailsThisMonth", 0},
            {"outboundEmailsThisMonth", s.emailUsed}}},
          {"emailQuota", emailQuotaJson(s, outboundLimitOf(plan, addons), false)}};
}

// A partly paid receipt still counts as owed; one whose payments cover its amount does not, even
// while its status is pending.
bool owesMoney(store::Connection& db, std::int64_t tenantId) {
  return db.query("SELECT 1 FROM receipts WHERE tenant_id = ? AND status = 'pending' AND paid_minor < amount_minor", tenantId)
      .step();
}

// Safe to repeat, since each UPDATE touches only a row still in the state it leaves. A cancelled
// subscription matches neither status change and stays cancelled.
void refreshStanding(store::Connection& db, std::int64_t tenantId, std::int64_t now) {
  const bool owed = owesMoney(db, tenantId);
  // The due instant itself counts as overdue, and a receipt without due_at never becomes so.
  const bool overdue = owed && db.query("SELECT 1 FROM receipts WHERE tenant_id = ? AND status = 'pending' AND "
                                        "paid_minor < amount_minor AND due_at IS NOT NULL AND due_at <= ?",
                                        tenantId, now)
                                   .step();
  // The reset waits for every balance, not just the overdue ones: with a receipt pending but not
  // yet due, the status can be active while the e-mail count stays as it was.
  if (!owed) {
    db.run("UPDATE subscriptions SET email_used = 0, email_reset_pending = 0, updated_at = ? "
           "WHERE tenant_id = ? AND email_reset_pending = 1",
           now, tenantId);
  }
  if (overdue) {
    // The filter on 'active' keeps past_due_since at the moment the debt was first noticed; later
    // rounds don't move it.
    db.run("UPDATE subscriptions SET status = 'past_due', past_due_since = ?, updated_at = ? WHERE tenant_id = ? AND "
           "status = 'active'",
           now, now, tenantId);
  } else {
    db.run("UPDATE subscriptions SET status = 'active', past_due_since = NULL, updated_at = ? WHERE tenant_id = ? AND "
           "status = 'past_due'",
           now, tenantId);
  }
}

}  // namespace vorandell::billing
