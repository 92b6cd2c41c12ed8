#include "reports/report.h"

#include <cstdio>

#include "dashboard/breakdown.h"
#include "dashboard/days.h"
#include "dashboard/records.h"
#include "dashboard/stats.h"
#include "pdf/document.h"
#include "work/access.h"
#include "work/schedule.h"

namespace vorandell::reports {

using nlohmann::json;

namespace {

const char* scopeName(dashboard::Scope scope) {
  switch (scope) {
    case dashboard::Scope::Personal: return "personal";
    case dashboard::Scope::Team: return "team";
    case dashboard::Scope::Global: return "global";
  }
  return "personal";
}

// "2027-03-29 08:00" on the wall in `zone`: the wall time whose reading in the zone is `instant`.
std::string wallClock(std::int64_t instant, const std::string& zone) {
  const auto date = work::localDateOf(instant, zone).value_or("");
  const auto midnight = work::localToUtc(date + "T00:00:00", zone).value_or(instant);
  const auto elapsed = instant - midnight;
  char text[8];
  // Around a clock change the hours since midnight are one off the wall hour either way.
  for (const auto shift : {0LL, -3600LL, 3600LL}) {
    const auto seconds = elapsed + shift;
    if (seconds < 0 || seconds >= 86400) continue;
    std::snprintf(text, sizeof text, "%02lld:%02lld", seconds / 3600, seconds % 3600 / 60);
    if (work::localToUtc(date + "T" + text, zone) == instant - instant % 60) return date + " " + text;
  }
  return date;
}

std::string dateOf(std::optional<std::int64_t> instant, const std::string& zone) {
  if (!instant) return "—";
  return work::localDateOf(*instant, zone).value_or("—");
}

std::string rate(const json& value, const json& basis) {
  return basis.get<std::int64_t>() > 0 ? std::to_string(value.get<std::int64_t>()) + "%" : "—";
}

std::string textOr(const json& value, const std::string& fallback) {
  return value.is_string() && !value.get<std::string>().empty() ? value.get<std::string>() : fallback;
}

// Up to four names, then " +N" for the rest.
std::string nameList(const json& entries, const std::string& none, const std::string& unnamed = "") {
  std::vector<std::string> names;
  for (const auto& e : entries) {
    const auto name = textOr(e["name"], unnamed);
    if (!name.empty()) names.push_back(name);
  }
  if (names.empty()) return none;
  std::string out;
  for (std::size_t i = 0; i < names.size() && i < 4; ++i) out += (i ? ", " : "") + names[i];
  if (names.size() > 4) out += " +" + std::to_string(names.size() - 4);
  return out;
}

class Builder {
 public:
  Builder(const ReportRequest& request) : r_(request) {}

  std::string t(std::string_view key) const { return label(r_.language, key); }

  void header(pdf::Document& doc, const std::string& title, std::optional<dashboard::Scope> scope) const {
    doc.heading(title, 1);
    std::vector<std::pair<std::string, std::string>> fields{{t("pdf.organization"), r_.organisation.empty() ? "—" : r_.organisation}};
    if (scope) fields.emplace_back(t("pdf.scope"), t(std::string("scope.") + scopeName(*scope)));
    fields.emplace_back(t("pdf.generatedAt"), wallClock(r_.now, r_.zone) + " (" + r_.zone + ")");
    fields.emplace_back(t("pdf.generatedBy"), r_.owner->name);
    doc.fields(fields);
  }

  std::vector<pdf::Column> itemColumns() const {
    return {{t("pdf.title"), false, 3}, {t("pdf.dueDate"), false, 1.3}, {t("pdf.priority")}, {t("pdf.status")}, {t("pdf.tags"), false, 1.5}};
  }

  const ReportRequest& r_;
};

struct Item {
  std::string title, status, priority, tags;
  std::optional<std::int64_t> dueAt;
};

// Every item the owner takes part in (their "mine" list), open first, as the lists order them.
std::vector<Item> mine(store::TenantScope& tenant, std::int64_t viewer, const char* kind) {
  auto st = tenant.query(
      std::string("SELECT w.title, w.status, w.priority, w.due_at, "
                  "(SELECT group_concat(name, ', ') FROM (SELECT t.name FROM work_item_tags x JOIN tags t ON t.id = x.tag_id "
                  "WHERE x.work_item_id = w.id ORDER BY t.name)) "
                  "FROM work_items w WHERE w.tenant_id = :tenant AND w.kind = ? AND ") +
          work::kTakesPartSql +
          " ORDER BY w.status NOT IN ('todo', 'in_progress', 'pending'), w.position, w.created_at, w.id",
      kind);
  st.bindValue(st.namedIndex(":viewer"), viewer);
  std::vector<Item> items;
  while (st.step()) {
    items.push_back({st.text(0), st.text(1), st.text(2), st.optText(4).value_or("—"), st.optI64(3)});
  }
  return items;
}

void itemReport(pdf::Document& doc, store::TenantScope& tenant, const Builder& b, bool tasks) {
  const auto& r = b.r_;
  const auto items = mine(tenant, r.owner->principal.userId, tasks ? "task" : "reminder");
  b.header(doc, b.t(tasks ? "types.tasks" : "types.reminders"), std::nullopt);
  const auto count = [&](const char* status) {
    return std::to_string(std::count_if(items.begin(), items.end(), [&](const Item& i) { return i.status == status; }));
  };
  const auto total = std::to_string(items.size());
  if (tasks) {
    doc.cards({{b.t("pdf.total"), total},
               {b.t("pdf.todo"), count("todo")},
               {b.t("pdf.inProgress"), count("in_progress")},
               {b.t("pdf.completed"), count("done")},
               {b.t("pdf.cancelled"), count("cancelled")}});
  } else {
    // Day bounds in the schedule's zone; cancelled reminders are still not done, undated ones only pending.
    const dashboard::Days today(r.now, r.zone, 1);
    int pending = 0, overdue = 0, dueToday = 0;
    for (const auto& i : items) {
      if (i.status == "completed") continue;
      ++pending;
      if (!i.dueAt) continue;
      if (*i.dueAt < today.startOfToday()) ++overdue;
      else if (*i.dueAt < today.endOfToday()) ++dueToday;
    }
    doc.cards({{b.t("pdf.total"), total},
               {b.t("pdf.pending"), std::to_string(pending)},
               {b.t("pdf.completed"), count("completed")},
               {b.t("pdf.overdue"), std::to_string(overdue)},
               {b.t("pdf.today"), std::to_string(dueToday)}});
  }
  std::vector<std::vector<std::string>> rows;
  const std::string statuses = tasks ? "taskStatuses." : "reminderStatuses.";
  for (const auto& i : items) {
    rows.push_back({i.title, dateOf(i.dueAt, r.zone), b.t("priorities." + i.priority), b.t(statuses + i.status), i.tags});
  }
  doc.heading(b.t(tasks ? "pdf.tasks" : "pdf.reminders"), 2);
  doc.table(b.itemColumns(), rows);
}

void overviewReport(pdf::Document& doc, store::TenantScope& tenant, const Builder& b) {
  const auto& r = b.r_;
  const dashboard::Days days(r.now, r.zone, dashboard::kDoneDays);
  const auto records = dashboard::readRecords(tenant, r.scope, r.owner->principal.userId, days.start(0), days.endOfToday());
  const auto breakdown = dashboard::breakdownJson(records, days, r.now);
  const auto& s = breakdown["summary"];
  const auto t = [&](std::string_view key) { return b.t(key); };
  const auto number = [](const json& v) { return std::to_string(v.get<std::int64_t>()); };

  b.header(doc, t("pdf.executiveSummary"), r.scope);
  doc.cards({{t("pdf.assigned"), number(s["assigned"])},
             {t("pdf.completed"), number(s["completed"])},
             {t("pdf.pending"), number(s["pending"])},
             {t("pdf.overdue"), number(s["overdue"])},
             {t("pdf.compliance"), rate(s["complianceRate"], s["assigned"])},
             {t("pdf.punctuality"), rate(s["punctualityRate"], s["punctualitySample"])}});
  doc.paragraph(t("pdf.spaces") + ": " + number(s["spaces"]) + "  ·  " + t("pdf.members") + ": " + number(s["members"]) +
                    "  ·  " + t("pdf.unassigned") + ": " + number(s["unassigned"]) + "  ·  " + t("pdf.punctualityWindow"),
                true);

  const auto counts = [&](const json& e) {
    return std::vector<std::string>{number(e["assigned"]), number(e["completed"]), number(e["pending"]), number(e["overdue"]),
                                    rate(e["complianceRate"], e["assigned"])};
  };
  const std::vector<pdf::Column> countColumns{{t("pdf.assigned"), true}, {t("pdf.completed"), true}, {t("pdf.pending"), true},
                                              {t("pdf.overdue"), true}, {t("pdf.compliance"), true}};
  // An empty table still says so: one row reading "No data".
  const auto table = [&](const std::string& title, std::vector<pdf::Column> columns, std::vector<std::vector<std::string>> rows) {
    if (rows.empty()) {
      rows.push_back(std::vector<std::string>(columns.size(), "—"));
      rows[0][0] = t("pdf.noData");
    }
    doc.heading(title, 2);
    doc.table(columns, rows);
  };
  const auto noSpace = t("pdf.noSpace");

  std::vector<pdf::Column> spaceColumns{{t("pdf.space"), false, 1.5}, {t("pdf.assignedUsers"), false, 2}};
  spaceColumns.insert(spaceColumns.end(), countColumns.begin(), countColumns.end());
  spaceColumns.push_back({t("pdf.unassigned"), true});
  std::vector<std::vector<std::string>> spaceRows;
  for (const auto& e : breakdown["spaces"]) {
    std::vector<std::string> row{textOr(e["name"], noSpace), nameList(e["members"], t("pdf.noAssignee"))};
    for (auto& c : counts(e)) row.push_back(std::move(c));
    row.push_back(number(e["unassigned"]));
    spaceRows.push_back(std::move(row));
  }
  table(t("pdf.spaceCompliance"), spaceColumns, spaceRows);

  std::vector<pdf::Column> memberColumns{{t("pdf.member"), false, 1.5}, {t("pdf.userSpaces"), false, 2}};
  memberColumns.insert(memberColumns.end(), countColumns.begin(), countColumns.end());
  memberColumns.push_back({t("pdf.punctuality"), true});
  memberColumns.push_back({t("pdf.status"), false, 1.2});
  std::vector<std::vector<std::string>> memberRows;
  for (const auto& e : breakdown["members"]) {
    std::vector<std::string> row{textOr(e["name"], "—"), nameList(e["spaces"], noSpace, noSpace)};
    for (auto& c : counts(e)) row.push_back(std::move(c));
    row.push_back(rate(e["punctualityRate"], e["punctualitySample"]));
    row.push_back(t("complianceStatuses." + textOr(e["status"], "no_assignments")));
    memberRows.push_back(std::move(row));
  }
  table(t("pdf.userCompliance"), memberColumns, memberRows);

  std::vector<std::vector<std::string>> upcomingRows;
  for (const auto& e : breakdown["upcoming"]) {
    const auto due = e["dueAtUtc"].is_string() ? work::parseInstant(e["dueAtUtc"].get<std::string>()) : std::nullopt;
    upcomingRows.push_back({dateOf(due, r.zone), t(e["type"] == "reminder" ? "pdf.reminder" : "pdf.task"), textOr(e["title"], ""),
                            textOr(e["assigneeName"], t("pdf.noAssignee")), textOr(e["spaceName"], noSpace)});
  }
  table(t("pdf.upcoming"),
        {{t("pdf.dueDate"), false, 1.2}, {t("pdf.type")}, {t("pdf.title"), false, 2.5}, {t("pdf.responsible"), false, 1.5}, {t("pdf.space"), false, 1.5}},
        upcomingRows);
}

}  // namespace

Report buildReport(store::TenantScope& tenant, const ReportRequest& request) {
  const Builder builder(request);
  pdf::Document doc;
  Report report;
  if (request.reportType == "overview") {
    overviewReport(doc, tenant, builder);
    report.title = builder.t("pdf.executiveSummary");
    report.fileName = std::string("overview-") + scopeName(request.scope) + "-report.pdf";
  } else {
    const bool tasks = request.reportType == "tasks";
    itemReport(doc, tenant, builder, tasks);
    report.title = builder.t(tasks ? "types.tasks" : "types.reminders");
    report.fileName = request.reportType + "-report.pdf";
  }
  report.pdf = doc.render();
  return report;
}

Language reportLanguage(store::TenantScope& tenant, std::int64_t ownerId) {
  auto st = tenant.query(
      "SELECT CASE WHEN t.language_configured = 1 THEN t.language END, "
      "(SELECT o.locale FROM users o WHERE o.tenant_id = :tenant AND o.is_tenant_owner = 1 ORDER BY o.id LIMIT 1), "
      "(SELECT u.locale FROM users u WHERE u.id = ?) FROM tenants t WHERE t.id = :tenant",
      ownerId);
  Language language = Language::Es;
  if (!st.step()) return language;
  for (int column : {0, 1, 2}) {
    if (const auto text = st.optText(column); text && languageNamed(*text, language)) return language;
  }
  return Language::Es;
}

}  // namespace vorandell::reports
