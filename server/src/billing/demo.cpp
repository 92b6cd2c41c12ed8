/*
 * Gives an organisation a past subscription by starting its period some months back and letting
 * the renewal code catch up to now, all in one transaction.
 */
#include "billing/demo.h"

#include <stdexcept>

#include "billing/renewals.h"
#include "util/clock.h"

namespace vorandell::billing {

void startDemoHistory(store::Connection& db, Billing& billing, std::int64_t tenantId, const std::string& planCode, int months) {
  if (!billing.catalogue.find(planCode)) throw std::runtime_error("demo: no plan " + planCode);
  const auto now = util::nowSeconds();
  const auto zone = organisationOf(db, tenantId).zone;
  const auto since = addMonths(now, anchorAt(now, zone), zone, -months);
  store::Transaction tx(db);
  ensureSubscription(db, billing, tenantId);
  db.run("UPDATE subscriptions SET plan_code = ? WHERE tenant_id = ?", planCode, tenantId);
  // The plan is set first because catchUp then issues the periods from this start under it.
  startPeriodNow(db, billing, tenantId, since);
  catchUp(db, billing, tenantId, now);
  tx.commit();
}

}  // namespace vorandell::billing
