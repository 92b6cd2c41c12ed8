/*
 * Each round applies late settlements before runBilling, whose next due instant becomes the loop's
 * wait; database and billing must outlive the scheduler.
 */
#include "billing/scheduler.h"

#include "billing/email_quota.h"
#include "billing/renewals.h"
#include "util/clock.h"

namespace vorandell::billing {

Scheduler::Scheduler(store::Database& database, Billing& billing, int tickSeconds)
    : loop_("billing", tickSeconds, [&database, &billing] {
        auto& db = database.connection();
        applyLateSettlements(db);
        return util::untilDue(runBilling(db, billing, util::nowSeconds()));
      }) {}

}  // namespace vorandell::billing
