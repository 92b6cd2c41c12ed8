#include "reports/scheduler.h"

#include <algorithm>
#include <chrono>

#include "util/clock.h"
#include "util/log.h"

namespace vorandell::reports {

namespace {

// Claims the latest passed slot of `schedule` and moves it to the following one; answers the slot
// to mail, or nullopt when there is none to mail (already claimed, too late, or changed meanwhile).
std::optional<Slot> claim(store::Connection& db, const Schedule& schedule, std::int64_t now) {
  const auto latest = slotAtOrBefore(schedule.cadence, now);
  const auto next = slotAfter(schedule.cadence, now);
  store::Transaction tx(db);
  // Only if nobody (a save, another round) moved the schedule since it was read.
  const int changed = db.run(
      "UPDATE report_schedules SET next_run_at = ?, last_slot = COALESCE(?, last_slot) "
      "WHERE id = ? AND is_active = 1 AND next_run_at = ? AND last_slot IS ?",
      next.at, latest ? std::optional(latest->key) : std::nullopt, schedule.id, schedule.nextRunAt, schedule.lastSlot);
  tx.commit();
  if (changed == 0 || !latest || latest->key == schedule.lastSlot) return std::nullopt;
  if (now - latest->at >= kLateLimitSeconds) {
    util::logLine("report schedule " + schedule.publicId + ": slot " + latest->key + " skipped, too late");
    return std::nullopt;
  }
  return latest;
}

}  // namespace

int runDueSchedules(store::Connection& db, const Mailer& mailer, std::int64_t now) {
  int claimed = 0;
  for (const auto& schedule : dueSchedules(db, now)) {
    try {
      const auto slot = claim(db, schedule, now);
      if (!slot) continue;
      ++claimed;
      runSchedule(db, mailer, schedule, now);
    } catch (const std::exception& e) {
      util::logLine("error: report schedule " + schedule.publicId + ": " + e.what());
    }
  }
  return claimed;
}

std::optional<std::int64_t> nextScheduleWork(store::Connection& db) {
  auto st = db.query("SELECT MIN(next_run_at) FROM report_schedules WHERE is_active = 1");
  return st.step() ? st.optI64(0) : std::nullopt;
}

Scheduler::Scheduler(store::Database& database, Mailer mailer, int tickSeconds)
    : mailer_(std::move(mailer)), loop_("report schedules", tickSeconds, [this, &database] {
        auto& db = database.connection();
        runDueSchedules(db, mailer_, util::nowSeconds());
        return util::untilDue(nextScheduleWork(db));
      }) {}

}  // namespace vorandell::reports
