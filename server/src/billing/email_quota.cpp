/*
 * Keeps two counters per organisation, mails reserved and mails used, and judges new mail against
 * their sum. reserveOutboundMail raises the reservation, and settleOutboundMail later lowers it
 * and adds what was really written. Work without a usable connection queues its settlement in a
 * mutex-guarded list, which applyLateSettlements empties.
 */
#include "billing/email_quota.h"

#include <mutex>
#include <vector>

#include "billing/renewals.h"
#include "billing/subscription.h"
#include "util/clock.h"
#include "util/log.h"

namespace vorandell::billing {

namespace {

struct Settlement {
  std::int64_t tenantId, reserved, sent;
};

std::mutex& lateMutex() {
  static std::mutex mutex;
  return mutex;
}
std::vector<Settlement>& late() {
  static std::vector<Settlement> pending;
  return pending;
}

}  // namespace

bool reserveOutboundMail(store::Connection& db, std::int64_t tenantId, std::int64_t count, const std::string& kind) {
  Billing* billing = installed();
  // Nothing is reserved in this case, and settleOutboundMail likewise does nothing without
  // billing.
  if (!billing || count <= 0) return true;
  const auto now = util::nowSeconds();
  store::Transaction tx(db);
  // A period that ended resets (or not) the allowance before this mail is judged against it.
  catchUp(db, *billing, tenantId, now);
  const auto s = loadSubscription(db, *billing, tenantId);
  const auto limit = outboundLimitOf(billing->catalogue.planOr(s.planCode), addonsOf(db, tenantId));
  std::string refusal;
  if (s.status == "past_due") refusal = "the organisation's payment is past due";
  else if (limit >= 0 && s.emailUsed + s.emailReserved + count > limit) refusal = "the period's e-mail allowance is used up";
  if (!refusal.empty()) {
    util::logLine("mail: blocked " + std::to_string(count) + " " + kind + " mail(s) of organisation " +
                  std::to_string(tenantId) + ": " + refusal);
    // Committed even on refusal, so that what catchUp wrote is kept.
    tx.commit();
    return false;
  }
  db.run("UPDATE subscriptions SET email_reserved = email_reserved + ? WHERE tenant_id = ?", count, tenantId);
  tx.commit();
  return true;
}

void settleOutboundMail(store::Connection& db, std::int64_t tenantId, std::int64_t reserved, std::int64_t sent) {
  if (!installed() || (reserved == 0 && sent == 0)) return;
  // MAX keeps the reservation from going below zero, for example when 5 are settled but only 3 are
  // still reserved.
  db.run("UPDATE subscriptions SET email_reserved = MAX(0, email_reserved - ?), email_used = email_used + ? WHERE tenant_id = ?",
         reserved, sent, tenantId);
}

void settleOutboundMailLater(std::int64_t tenantId, std::int64_t reserved, std::int64_t sent) {
  std::lock_guard lock(lateMutex());
  late().push_back({tenantId, reserved, sent});
}

void applyLateSettlements(store::Connection& db) {
  // Swapping the list out keeps the lock short: no database work happens while another thread
  // waits to add a settlement.
  std::vector<Settlement> pending;
  {
    std::lock_guard lock(lateMutex());
    pending.swap(late());
  }
  if (pending.empty()) return;
  store::Transaction tx(db);
  for (const auto& s : pending) settleOutboundMail(db, s.tenantId, s.reserved, s.sent);
  tx.commit();
}

}  // namespace vorandell::billing
