#pragma once
// What the billing requests, the renewal scheduler and the e-mail quota share: the plan catalogue,
// the grace before an unpaid organisation falls past due, and the payment provider double.
#include <functional>
#include <string>

#include "app/settings.h"
#include "billing/plans.h"
#include "billing/provider.h"

namespace vorandell::billing {

struct Billing {
  // Throws std::invalid_argument when the plans file is unusable.
  explicit Billing(const app::Settings& settings);
  Billing(const Billing&) = delete;
  Billing& operator=(const Billing&) = delete;

  const app::Settings& settings;
  Catalogue catalogue;
  std::int64_t graceSeconds;
  SandboxProvider provider;
  // Makes the renewal scheduler look again (a period end moved earlier); empty in a route listing.
  std::function<void()> wake;
};

// The instance the mailers and the storage quota consult; set when the routes are registered.
void install(Billing* billing);
Billing* installed();

}  // namespace vorandell::billing
