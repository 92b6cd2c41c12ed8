#include "billing/routes.h"

#include "billing/renewals.h"
#include "billing/route_parts.h"
#include "billing/scheduler.h"
#include "billing/subscription.h"
#include "storage/quota.h"
#include "util/clock.h"

namespace vorandell::billing {

namespace {

// Owns the billing state and its scheduler; the routes hold it, so the scheduler stops with them,
// before the store it uses is closed.
struct Runtime : Billing {
  explicit Runtime(const app::Settings& settings) : Billing(settings) {}
  std::unique_ptr<Scheduler> scheduler;
  ~Runtime() {
    if (installed() == this) install(nullptr);
    scheduler.reset();
  }
};

// The storage limit of an organisation: its plan's storage plus the blocks it bought.
std::optional<storage::StorageLimit> subscribedStorage(store::TenantScope& scope) {
  auto* billing = installed();
  if (!billing) return std::nullopt;
  auto& db = scope.connection();
  const auto s = loadSubscription(db, *billing, scope.tenantId());
  const auto figures = storageOf(billing->catalogue.planOr(s.planCode), addonsOf(db, scope.tenantId()));
  return storage::StorageLimit{.baseMb = figures.baseMb, .addonMb = figures.addonMb};
}

}  // namespace

std::int64_t caughtUpTenant(api::Request& r, Billing& billing) {
  const auto tenantId = r.user().tenantId;
  catchUp(r.db(), billing, tenantId, util::nowSeconds());
  return tenantId;
}

void registerRoutes(api::Router& router, app::Context& context) {
  const auto& settings = context.settings;
  auto runtime = std::make_shared<Runtime>(settings);
  // Only a serving process (one with notifications) runs the scheduler and answers the mailers.
  if (context.notifications) {
    runtime->scheduler = std::make_unique<Scheduler>(context.database, *runtime, settings.noticeTick);
    runtime->wake = [scheduler = runtime->scheduler.get()] { scheduler->wake(); };
    install(runtime.get());
    storage::setLimitSource(subscribedStorage);
    runtime->scheduler->start();
  }
  std::shared_ptr<Billing> billing = runtime;
  registerSubscriptionRoutes(router, billing);
  registerReceiptRoutes(router, billing);
  registerOrderRoutes(router, billing);
  registerCheckoutPage(router, billing);
  if (settings.testClock) registerTestControls(router, billing);
}

}  // namespace vorandell::billing
