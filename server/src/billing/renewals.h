#pragma once
// Billing periods moving on: at a period's end the next begins, with its receipt (unless it costs
// nothing) and, for an organisation paying through the provider, a renewal charge. Each rollover
// is one transaction that moves the period only if it still ends where it was read, so a
// scheduler round, a request and a restart never issue the same period twice, and a service that
// was down catches up every period it missed.
#include <cstdint>
#include <optional>
#include <vector>

#include "billing/billing.h"
#include "billing/receipts.h"
#include "billing/subscription.h"
#include "store/db.h"

namespace vorandell::billing {

// The lines of a month of `plan` for `seats` users with `addons`.
std::vector<Line> renewalLines(const Plan& plan, std::int64_t seats, const std::vector<Addon>& addons);

// Rolls the organisation's periods over up to `now` and brings its standing (past due or not) up
// to date; answers how many periods began.
int catchUp(store::Connection& db, Billing& billing, std::int64_t tenantId, std::int64_t now);

// Starts a new period at `now` on the current plan (anchored at `now`), issues its receipt and
// charges it like a renewal. Answers the receipt, if one was issued.
std::optional<std::int64_t> startPeriodNow(store::Connection& db, Billing& billing, std::int64_t tenantId, std::int64_t now);

// Applies the provider transactions not applied yet to the oldest pending receipts; answers
// whether a new payment was found.
bool syncPayments(store::Connection& db, Billing& billing, std::int64_t tenantId, std::int64_t now);

// One scheduler round: due rollovers of every organisation, provider retries, past-due changes.
// Answers the next instant something falls due.
std::optional<std::int64_t> runBilling(store::Connection& db, Billing& billing, std::int64_t now);

}  // namespace vorandell::billing
