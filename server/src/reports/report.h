#pragma once
// The report a schedule mails, built by the service from the full sets (never a capped page): the
// same sections and titles as the client's reports — a header naming the organisation, the figure
// cards, then the tables — rendered to PDF.
#include <cstdint>
#include <optional>
#include <string>

#include "dashboard/scope.h"
#include "reports/entitlement.h"
#include "reports/labels.h"
#include "store/tenant_scope.h"

namespace vorandell::reports {

struct ReportRequest {
  std::string reportType;  // reminders, tasks, overview
  dashboard::Scope scope = dashboard::Scope::Personal;  // overview only
  const Owner* owner = nullptr;
  std::string organisation;
  std::string zone;  // days and dates are the schedule's
  Language language = Language::Es;
  std::int64_t now = 0;
};

struct Report {
  std::string title;     // as printed at the top
  std::string fileName;  // "tasks-report.pdf", "overview-global-report.pdf"
  std::string pdf;
};

Report buildReport(store::TenantScope& tenant, const ReportRequest& request);

// The report language: the organisation's once someone chose it, else its owner's, else the
// schedule owner's, else Spanish.
Language reportLanguage(store::TenantScope& tenant, std::int64_t ownerId);

}  // namespace vorandell::reports
