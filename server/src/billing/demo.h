#pragma once
// The demo organisation's billing history.
#include <cstdint>
#include <string>

#include "billing/billing.h"
#include "store/db.h"

namespace vorandell::billing {

// Puts the organisation on `planCode` since `months` months ago, its periods since then issued by
// the renewal code exactly as the scheduler would have issued them (all still unpaid).
void startDemoHistory(store::Connection& db, Billing& billing, std::int64_t tenantId, const std::string& planCode, int months);

}  // namespace vorandell::billing
