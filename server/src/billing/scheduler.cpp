#include "billing/scheduler.h"

#include <algorithm>
#include <chrono>

#include "billing/email_quota.h"
#include "billing/renewals.h"
#include "util/clock.h"
#include "util/log.h"

namespace vorandell::billing {

Scheduler::Scheduler(store::Database& database, Billing& billing, int tickSeconds)
    : database_(database), billing_(billing), tickSeconds_(std::max(1, tickSeconds)) {}

Scheduler::~Scheduler() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wakeUp_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void Scheduler::start() { thread_ = std::thread([this] { run(); }); }

void Scheduler::wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  wakeUp_.notify_all();
}

void Scheduler::run() {
  auto& db = database_.connection();
  for (;;) {
    std::optional<std::int64_t> nextWork;
    try {
      applyLateSettlements(db);
      nextWork = runBilling(db, billing_, util::nowSeconds());
    } catch (const std::exception& e) {
      util::logLine(std::string("error: billing: ") + e.what());
    }
    auto wait = std::chrono::milliseconds(tickSeconds_ * 1000LL);
    if (nextWork) {
      wait = std::min(wait, std::chrono::milliseconds(std::max<std::int64_t>(0, *nextWork * 1000 - util::nowMillis())));
    }
    wait = std::max(wait, std::chrono::milliseconds(20));
    std::unique_lock lock(mutex_);
    wakeUp_.wait_for(lock, wait, [this] { return stopping_ || woken_; });
    if (stopping_) return;
    woken_ = false;
  }
}

}  // namespace vorandell::billing
