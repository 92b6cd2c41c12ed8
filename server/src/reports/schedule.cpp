/*
 * Turns rows of report_schedules into Schedule values, and those into the JSON that is answered.
 * The three finders share one column list and readSchedule, which picks the columns by position.
 * findSchedule and schedulesOf stay within one user of one tenant, while dueSchedules looks across
 * all tenants for the scheduler.
 */
#include "reports/schedule.h"

#include "util/clock.h"

namespace vorandell::reports {

using nlohmann::json;

const char* frequencyName(Frequency frequency) {
  switch (frequency) {
    case Frequency::Daily: return "daily";
    case Frequency::Weekly: return "weekly";
    case Frequency::Monthly: return "monthly";
  }
  // Reached only by a value outside the three enumerators; the same fallback as readSchedule uses
  // for an unknown stored name.
  return "weekly";
}

// Matches exactly, so "Daily" gives nullopt and the caller chooses between refusing and a default.
std::optional<Frequency> frequencyNamed(std::string_view name) {
  if (name == "daily") return Frequency::Daily;
  if (name == "weekly") return Frequency::Weekly;
  if (name == "monthly") return Frequency::Monthly;
  return std::nullopt;
}

// The order is a contract with readSchedule, which reads indexes 0 to 21: recipients_json, for
// example, is 11. A column inserted in the middle shifts all the later ones, so change both
// together.
const char* const kScheduleColumns =
    "s.id, s.public_id, s.tenant_id, s.user_id, s.name, s.report_type, s.scope, s.frequency, s.hour, s.day_of_week, "
    "s.day_of_month, s.recipients_json, s.timezone, s.is_active, s.next_run_at, s.last_run_at, s.last_manual_run_at, "
    "s.last_slot, s.last_run_status, s.last_error, s.created_at, s.updated_at";

Schedule readSchedule(const store::Statement& row) {
  Schedule s;
  s.id = row.i64(0);
  s.publicId = row.text(1);
  s.tenantId = row.i64(2);
  s.userId = row.i64(3);
  s.name = row.text(4);
  s.reportType = row.text(5);
  s.scope = row.optText(6);
  s.cadence.frequency = frequencyNamed(row.text(7)).value_or(Frequency::Weekly);
  s.cadence.hour = static_cast<int>(row.i64(8));
  // A null day becomes 1, which is valid both as a weekday (Monday) and as a day of the month.
  s.cadence.dayOfWeek = static_cast<int>(row.optI64(9).value_or(1));
  s.cadence.dayOfMonth = static_cast<int>(row.optI64(10).value_or(1));
  // With exceptions turned off, malformed JSON gives a discarded value that is no array, so the
  // list stays empty and a run ends in mailReport's refusal for lack of recipients.
  const auto recipients = json::parse(row.text(11), nullptr, false);
  if (recipients.is_array()) {
    for (const auto& r : recipients) {
      if (r.is_string()) s.recipients.push_back(r.get<std::string>());
    }
  }
  s.cadence.zone = row.text(12);
  s.isActive = row.boolean(13);
  s.nextRunAt = row.optI64(14);
  s.lastRunAt = row.optI64(15);
  s.lastManualRunAt = row.optI64(16);
  s.lastSlot = row.optText(17);
  s.lastRunStatus = row.optText(18);
  s.lastError = row.optText(19);
  s.createdAt = row.i64(20);
  s.updatedAt = row.i64(21);
  return s;
}

// The user is part of the condition, so another user's schedule gives nullopt just like one that
// does not exist.
std::optional<Schedule> findSchedule(store::TenantScope& scope, std::int64_t userId, const std::string& publicId) {
  auto st = scope.query(std::string("SELECT ") + kScheduleColumns +
                            " FROM report_schedules s WHERE s.tenant_id = :tenant AND s.user_id = ? AND s.public_id = ?",
                        userId, publicId);
  if (!st.step()) return std::nullopt;
  return readSchedule(st);
}

namespace {

// Steps the statement to its end before returning, so runDueSchedules can update these rows in its
// loop without still reading from them.
std::vector<Schedule> readAll(store::Statement st) {
  std::vector<Schedule> out;
  while (st.step()) out.push_back(readSchedule(st));
  return out;
}

}  // namespace

std::vector<Schedule> schedulesOf(store::TenantScope& scope, std::int64_t userId) {
  return readAll(scope.query(std::string("SELECT ") + kScheduleColumns +
                                 " FROM report_schedules s WHERE s.tenant_id = :tenant AND s.user_id = ? ORDER BY s.created_at, s.id",
                             userId));
}

// Takes the plain connection because it spans tenants. A null next_run_at fails the comparison, so
// such a row is never due.
std::vector<Schedule> dueSchedules(store::Connection& db, std::int64_t now) {
  return readAll(db.query(std::string("SELECT ") + kScheduleColumns +
                              " FROM report_schedules s WHERE s.is_active = 1 AND s.next_run_at <= ? ORDER BY s.next_run_at, s.id",
                          now));
}

json scheduleJson(const Schedule& s) {
  const auto instant = [](const std::optional<std::int64_t>& at) { return at ? json(util::isoFromSeconds(*at)) : json(nullptr); };
  const auto text = [](const std::optional<std::string>& value) { return value ? json(*value) : json(nullptr); };
  const auto frequency = s.cadence.frequency;
  // Each day is shown only for the frequency that uses it, since readSchedule has filled null days
  // with 1: a monthly schedule answers dayOfWeek null, not 1. nextRunAt is likewise null while the
  // schedule is inactive, even if the row holds an instant.
  return {{"publicId", s.publicId},
          {"name", s.name},
          {"reportType", s.reportType},
          {"scope", text(s.scope)},
          {"frequency", frequencyName(frequency)},
          {"hour", s.cadence.hour},
          {"dayOfWeek", frequency == Frequency::Weekly ? json(s.cadence.dayOfWeek) : json(nullptr)},
          {"dayOfMonth", frequency == Frequency::Monthly ? json(s.cadence.dayOfMonth) : json(nullptr)},
          {"recipients", s.recipients},
          {"timezone", s.cadence.zone},
          {"isActive", s.isActive},
          {"nextRunAt", s.isActive ? instant(s.nextRunAt) : json(nullptr)},
          {"lastRunAt", instant(s.lastRunAt)},
          {"lastRunStatus", text(s.lastRunStatus)},
          {"lastError", text(s.lastError)},
          {"createdAt", util::isoFromSeconds(s.createdAt)},
          {"updatedAt", util::isoFromSeconds(s.updatedAt)}};
}

}  // namespace vorandell::reports
