/*
 * Moves subscriptions from one billing period to the next and settles the receipts this creates.
 * runBilling finds the organisations with work due and hands each to catchUp, which rolls ended
 * periods one by one. rollOnce and startPeriodNow both set the period's dates and then share
 * beginPeriod, which issues the receipt, has it charged and deals with the e-mail usage. Provider
 * payments are applied in syncPayments alone, which spreads them over the open receipts. Standing
 * is refreshed at the end of a step, after receipts and payments are written.
 */
#include "billing/renewals.h"

#include <algorithm>

#include "billing/money.h"
#include "util/log.h"

namespace vorandell::billing {

using nlohmann::json;

namespace {

// Missed periods issued in one go at most (a data folder left alone for years).
constexpr int kMaxCatchUp = 120;

// Whole gigabytes are shown as GB, the rest as MB: 2048 gives "2 GB", 1536 gives "1536 MB".
std::string sizeText(std::int64_t mb) {
  return mb % 1024 == 0 ? std::to_string(mb / 1024) + " GB" : std::to_string(mb) + " MB";
}

// Charges the renewal through the provider and applies what it paid.
void chargeRenewal(store::Connection& db, Billing& billing, const Subscription& s, std::int64_t amount,
                   const std::string& currency, std::int64_t now) {
  // Without a provider subscription nothing is charged, and the receipt stays pending until it is
  // paid in another way.
  if (!s.providerSubscriptionId || amount <= 0) return;
  const auto t = billing.provider.charge(db, *s.providerSubscriptionId, currency, decimalText(amount, currency), now);
  // A declined charge is logged, not thrown, so the new period still begins with its receipt
  // unpaid.
  if (t.status != "COMPLETED") util::logLine("billing: renewal charge declined for organisation " + std::to_string(s.tenantId));
  // The charge's own answer is not booked here. Reading it back as a transaction sends it through
  // the same duplicate check as other payments.
  syncPayments(db, billing, s.tenantId, now);
}

// The receipt of a period that just began, the charge, and the e-mail usage of the new period.
std::optional<std::int64_t> beginPeriod(store::Connection& db, Billing& billing, std::int64_t tenantId, std::int64_t start,
                                        std::int64_t end, std::int64_t now) {
  const auto s = loadSubscription(db, billing, tenantId);
  const auto& plan = billing.catalogue.planOr(s.planCode);
  const auto lines = renewalLines(plan, seatsOf(db, tenantId), addonsOf(db, tenantId));
  std::int64_t total = 0;
  for (const auto& line : lines) total += line.amountMinor;
  std::optional<std::int64_t> receipt;
  // A period that costs nothing gets neither receipt nor charge, and the function returns nullopt.
  if (total > 0) {
    receipt = issueReceipt(db, tenantId,
                           {.kind = "period",
                            .planName = plan.name,
                            .currency = plan.currency,
                            .periodStart = start,
                            .periodEnd = end,
                            .issuedAt = start,
                            .dueAt = start + billing.graceSeconds,
                            .lines = lines});
    chargeRenewal(db, billing, s, total, plan.currency, now);
  }
  // The new period's e-mail allowance starts only once the period is paid for.
  if (owesMoney(db, tenantId)) {
    db.run("UPDATE subscriptions SET email_reset_pending = 1, updated_at = ? WHERE tenant_id = ?", now, tenantId);
  } else {
    db.run("UPDATE subscriptions SET email_used = 0, email_reset_pending = 0, updated_at = ? WHERE tenant_id = ?", now, tenantId);
  }
  refreshStanding(db, tenantId, now);
  return receipt;
}

// Rolls one period in a transaction of its own and returns false when there is nothing to roll. A
// period whose end equals `now` counts as ended.
bool rollOnce(store::Connection& db, Billing& billing, std::int64_t tenantId, std::int64_t now) {
  store::Transaction tx(db);
  const auto s = loadSubscription(db, billing, tenantId);
  if (s.status == "cancelled" || s.periodEnd > now) return false;
  const auto zone = organisationOf(db, tenantId).zone;
  // The new period starts where the old one ended, not at `now`, so a late run leaves no gap.
  const auto start = s.periodEnd;
  const auto end = addMonths(start, s.anchor, zone);
  // Matching the old period_end makes this a claim: if the row has changed since it was read, no
  // row is updated and no second receipt is issued.
  const int moved = db.run("UPDATE subscriptions SET period_start = ?, period_end = ?, updated_at = ? WHERE tenant_id = ? AND "
                           "period_end = ? AND status <> 'cancelled'",
                           start, end, now, tenantId, s.periodEnd);
  if (moved == 0) return false;
  beginPeriod(db, billing, tenantId, start, end, now);
  tx.commit();
  return true;
}

}  // namespace

// Lists what a period costs, leaving out parts that are free. With 5 included users, 8 seats and
// 300 per user, the extra line is 3 × 300 = 900; with 5 seats or fewer there is none.
std::vector<Line> renewalLines(const Plan& plan, std::int64_t seats, const std::vector<Addon>& addons) {
  std::vector<Line> lines;
  if (plan.priceMinor > 0) {
    lines.push_back({"plan", {{"plan", plan.name}, {"included", plan.includedUsers}}, 1, plan.priceMinor, plan.priceMinor});
  }
  const auto extra = std::max<std::int64_t>(0, seats - plan.includedUsers);
  if (extra > 0 && plan.perUserMinor > 0) {
    lines.push_back({"extra_users", json::object(), extra, plan.perUserMinor, extra * plan.perUserMinor});
  }
  for (const auto& a : addons) {
    if (a.monthlyMinor() == 0) continue;
    if (a.metric == "storage") {
      lines.push_back({"storage_blocks", {{"size", sizeText(a.unitSize)}}, a.units, a.unitPriceMinor, a.monthlyMinor()});
    } else {
      lines.push_back({"email_blocks", {{"count", a.unitSize}}, a.units, a.unitPriceMinor, a.monthlyMinor()});
    }
  }
  return lines;
}

// Each roll commits separately, so periods already rolled stay in place if a later one throws.
// Periods beyond the limit wait for the next call.
int catchUp(store::Connection& db, Billing& billing, std::int64_t tenantId, std::int64_t now) {
  int rolled = 0;
  while (rolled < kMaxCatchUp && rollOnce(db, billing, tenantId, now)) ++rolled;
  // A receipt may have fallen due without any period ending.
  store::Transaction tx(db);
  refreshStanding(db, tenantId, now);
  tx.commit();
  return rolled;
}

// Starts a fresh period at `now` whatever the old one had left, and moves the anchor with it, so
// later renewals follow the new day and time.
std::optional<std::int64_t> startPeriodNow(store::Connection& db, Billing& billing, std::int64_t tenantId, std::int64_t now) {
  store::Transaction tx(db);
  const auto zone = organisationOf(db, tenantId).zone;
  const auto anchor = anchorAt(now, zone);
  const auto end = addMonths(now, anchor, zone);
  db.run("UPDATE subscriptions SET period_start = ?, period_end = ?, anchor_day = ?, anchor_time = ?, updated_at = ? "
         "WHERE tenant_id = ?",
         now, end, anchor.day, anchor.time, now, tenantId);
  const auto receipt = beginPeriod(db, billing, tenantId, now, end, now);
  tx.commit();
  return receipt;
}

// Returns true if at least one completed payment was recorded that had not been seen before.
bool syncPayments(store::Connection& db, Billing& billing, std::int64_t tenantId, std::int64_t now) {
  store::Transaction tx(db);
  const auto s = loadSubscription(db, billing, tenantId);
  bool found = false;
  if (s.providerSubscriptionId) {
    // The double has no thread of its own: it does its due retries when it is asked.
    billing.provider.retryDeclined(db, now);
    // A day of overlap: a transaction stamped in the second of the last sync is not lost; the
    // applied-payments table keeps it from counting twice.
    const auto from = s.paymentsSyncedAt ? *s.paymentsSyncedAt - 86400 : 0;
    for (const auto& t : billing.provider.transactions(db, *s.providerSubscriptionId, from, now)) {
      if (t.status != "COMPLETED") continue;
      const auto amount = parseMinor(t.value, t.currency);
      if (!amount || *amount <= 0) continue;
      // Recorded before it is applied: an insert that changes no row means the transaction was
      // handled earlier and is skipped.
      if (db.run("INSERT OR IGNORE INTO billing_payments (transaction_id, tenant_id, amount_minor, applied_at) VALUES (?, ?, ?, ?)",
                 t.id, tenantId, *amount, now) == 0) {
        continue;
      }
      found = true;
      auto left = *amount;
      // The oldest receipt is filled first. A payment of 7000 against balances of 5000 and 4000
      // closes the first and puts 2000 on the second.
      for (const auto id : openReceipts(db, tenantId, t.currency)) {
        if (left <= 0) break;
        const auto receipt = receiptById(db, tenantId, id);
        const auto part = std::min(left, receipt->balance());
        applyPayment(db, tenantId, id, part, now);
        left -= part;
      }
    }
    // Set in the same transaction as the payments, so a failure leaves the old mark and the next
    // sync reads that span again.
    db.run("UPDATE subscriptions SET payments_synced_at = ? WHERE tenant_id = ?", now, tenantId);
  }
  refreshStanding(db, tenantId, now);
  tx.commit();
  return found;
}

// Runs the due work for all organisations and returns the next instant at which something falls
// due, or nullopt if nothing is waiting. That instant can lie in the past if an organisation
// failed or still has periods to catch up.
std::optional<std::int64_t> runBilling(store::Connection& db, Billing& billing, std::int64_t now) {
  {
    store::Transaction tx(db);
    billing.provider.retryDeclined(db, now);
    tx.commit();
  }
  std::vector<std::int64_t> tenants;
  // Picks organisations that have no subscription row yet, whose period has ended, or that are
  // active with a pending receipt past its due date. The ids are collected before any work starts,
  // as that work changes the tables being read.
  for (auto st = db.query("SELECT t.id FROM tenants t LEFT JOIN subscriptions s ON s.tenant_id = t.id WHERE s.tenant_id IS NULL "
                          "OR (s.status <> 'cancelled' AND s.period_end <= ?) "
                          "OR EXISTS (SELECT 1 FROM receipts r WHERE r.tenant_id = t.id AND r.status = 'pending' AND "
                          "r.due_at <= ? AND s.status = 'active')",
                          now, now);
       st.step();) {
    tenants.push_back(st.i64(0));
  }
  for (const auto tenantId : tenants) {
    // One organisation's fault never holds back the others' billing.
    try {
      ensureSubscription(db, billing, tenantId);
      catchUp(db, billing, tenantId, now);
    } catch (const std::exception& e) {
      util::logLine("error: billing: organisation " + std::to_string(tenantId) + ": " + e.what());
    }
  }
  std::optional<std::int64_t> next;
  const auto earliest = [&next](std::optional<std::int64_t> t) {
    // Keeps the smallest instant seen; an empty value is ignored. MIN over no rows gives NULL, so
    // an empty table adds nothing.
    if (t && (!next || *t < *next)) next = t;
  };
  auto ends = db.query("SELECT MIN(period_end) FROM subscriptions WHERE status <> 'cancelled'");
  if (ends.step()) earliest(ends.optI64(0));
  // Limited to active organisations as in the selection above, so an overdue receipt of one that
  // is no longer active does not hold the result in the past.
  auto dues = db.query("SELECT MIN(r.due_at) FROM receipts r JOIN subscriptions s ON s.tenant_id = r.tenant_id "
                       "WHERE r.status = 'pending' AND s.status = 'active'");
  if (dues.step()) earliest(dues.optI64(0));
  earliest(billing.provider.nextRetry(db));
  return next;
}

}  // namespace vorandell::billing
