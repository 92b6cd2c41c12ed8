/*
 * Builds the shared billing state from the settings and keeps one process-wide pointer to it.
 */
#include "billing/billing.h"

#include <atomic>

namespace vorandell::billing {

namespace {
std::atomic<Billing*> current{nullptr};
}

// The settings are held by reference and must outlive this object.
Billing::Billing(const app::Settings& s)
    : settings(s),
      catalogue(s.plansFile ? Catalogue::fromFile(*s.plansFile) : Catalogue::builtIn(s.storageBaseMb)),
      graceSeconds(s.billingGraceDays * 86400LL),
      provider(s.publicUrl) {
  if (s.storageBaseGiven) catalogue.fixStorage(s.storageBaseMb);
}

void install(Billing* billing) { current = billing; }

Billing* installed() { return current.load(); }

}  // namespace vorandell::billing
