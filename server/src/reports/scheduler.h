#pragma once
// Runs report schedules at their slots. Each active schedule keeps the instant of its next slot
// (`next_run_at`); a round takes those that have come, claims the latest slot that has passed by
// writing its key and the following slot in one committed transaction *before* mailing, and only
// then builds and mails the report. A slot is therefore mailed at most once — a restart after the
// claim never repeats it — and a service that was down runs the latest missed slot once if it is
// less than kLateLimitSeconds late (older ones are skipped, never sent in a burst).
// The thread looks at least every tick and wakes at the next slot, both measured on the service
// clock, so a test that moves the clock sees the slot sent within one tick.
#include <cstdint>
#include <optional>

#include "reports/runner.h"
#include "store/db.h"
#include "util/clocked_loop.h"

namespace vorandell::reports {

constexpr std::int64_t kLateLimitSeconds = 6 * 3600;

// One round at `now`: answers how many slots it claimed.
int runDueSchedules(store::Connection& db, const Mailer& mailer, std::int64_t now);
// The earliest next slot of an active schedule; nullopt for none.
std::optional<std::int64_t> nextScheduleWork(store::Connection& db);

class Scheduler {
 public:
  Scheduler(store::Database& database, Mailer mailer, int tickSeconds);

  void start() { loop_.start(); }
  // Look again now (a save may have brought a slot forward).
  void wake() { loop_.wake(); }

 private:
  Mailer mailer_;
  util::ClockedLoop loop_;  // last: its thread stops before the mailer goes
};

}  // namespace vorandell::reports
