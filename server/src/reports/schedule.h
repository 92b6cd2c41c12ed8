#pragma once
// A report schedule as stored (table report_schedules) and as answered.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "reports/slots.h"
#include "store/db.h"
#include "store/tenant_scope.h"

namespace vorandell::reports {

struct Schedule {
  std::int64_t id = 0;
  std::string publicId;
  std::int64_t tenantId = 0;
  std::int64_t userId = 0;
  std::string name;
  std::string reportType;  // reminders, tasks, overview
  std::optional<std::string> scope;  // overview only
  Cadence cadence;
  std::vector<std::string> recipients;
  bool isActive = true;
  std::optional<std::int64_t> nextRunAt, lastRunAt, lastManualRunAt;
  std::optional<std::string> lastSlot, lastRunStatus, lastError;
  std::int64_t createdAt = 0, updatedAt = 0;
};

const char* frequencyName(Frequency frequency);
std::optional<Frequency> frequencyNamed(std::string_view name);

// Columns for readSchedule, over report_schedules aliased `s`.
extern const char* const kScheduleColumns;
Schedule readSchedule(const store::Statement& row);

std::optional<Schedule> findSchedule(store::TenantScope& scope, std::int64_t userId, const std::string& publicId);
std::vector<Schedule> schedulesOf(store::TenantScope& scope, std::int64_t userId);
// Active schedules whose next slot has come, oldest first.
std::vector<Schedule> dueSchedules(store::Connection& db, std::int64_t now);

// {publicId, name, reportType, scope, frequency, hour, dayOfWeek, dayOfMonth, recipients, timezone,
//  isActive, nextRunAt, lastRunAt, lastRunStatus, lastError, createdAt, updatedAt}
nlohmann::json scheduleJson(const Schedule& schedule);

}  // namespace vorandell::reports
