#pragma once
// The billing thread: runs renewals, past-due changes and the provider's charge retries when they
// fall due, measured on the service clock (which tests may set), looking at least every tick.
// Requests that read billing state catch their own organisation up first, so an answer never
// waits for the thread.
#include "billing/billing.h"
#include "store/db.h"
#include "util/clocked_loop.h"

namespace vorandell::billing {

class Scheduler {
 public:
  Scheduler(store::Database& database, Billing& billing, int tickSeconds);

  void start() { loop_.start(); }
  void wake() { loop_.wake(); }

 private:
  util::ClockedLoop loop_;
};

}  // namespace vorandell::billing
