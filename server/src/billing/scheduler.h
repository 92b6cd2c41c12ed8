#pragma once
// The billing thread: runs renewals, past-due changes and the provider's charge retries when they
// fall due, measured on the service clock (which tests may set), looking at least every tick.
// Requests that read billing state catch their own organisation up first, so an answer never
// waits for the thread.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "billing/billing.h"
#include "store/db.h"

namespace vorandell::billing {

class Scheduler {
 public:
  Scheduler(store::Database& database, Billing& billing, int tickSeconds);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  void start();
  void wake();

 private:
  void run();

  store::Database& database_;
  Billing& billing_;
  int tickSeconds_;
  std::mutex mutex_;
  std::condition_variable wakeUp_;
  bool woken_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace vorandell::billing
