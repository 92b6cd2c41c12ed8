#include "reports/routes.h"

#include <algorithm>
#include <memory>

#include "api/errors.h"
#include "api/validate.h"
#include "reports/entitlement.h"
#include "reports/runner.h"
#include "reports/schedule.h"
#include "reports/scheduler.h"
#include "auth/accounts.h"
#include "util/clock.h"
#include "util/crypto.h"
#include "work/schedule.h"

namespace vorandell::reports {

using nlohmann::json;

namespace {

constexpr std::size_t kMaxRecipients = 20;
constexpr std::int64_t kRunInterval = 60;

struct Shared {
  Mailer mailer;
  std::shared_ptr<Scheduler> scheduler;  // none in a route listing
  void wake() const {
    if (scheduler) scheduler->wake();
  }
};

std::string ownEmail(api::Request& r) {
  auto st = r.db().query("SELECT email FROM users WHERE id = ?", r.user().userId);
  return st.step() ? st.text(0) : "";
}

std::vector<std::string> allowedFor(api::Request& r) {
  auto tenant = r.tenant();
  return allowedRecipients(tenant, r.user(), ownEmail(r));
}

Schedule ownSchedule(api::Request& r) {
  auto tenant = r.tenant();
  auto schedule = findSchedule(tenant, r.user().userId, r.param("id"));
  if (!schedule) throw api::notFound("Report schedule not found");
  return *schedule;
}

// The day field of the frequency: required (within its range); the other must be null or absent.
std::optional<int> dayField(api::Fields& f, const json& body, const char* name, bool applies, int max) {
  const auto& value = body.contains(name) ? body[name] : json(nullptr);
  if (!applies) {
    if (!value.is_null()) f.problem(name, "must be null for this frequency");
    return std::nullopt;
  }
  if (!value.is_number_integer() || value.get<std::int64_t>() < 1 || value.get<std::int64_t>() > max) {
    f.problem(name, "is required: a whole number from 1 to " + std::to_string(max));
    return std::nullopt;
  }
  return value.get<int>();
}

// Reads the full schedule from `body` over `base` (a stored schedule or the defaults). Recipients and
// scope are checked against the caller's rights when the body carries them (always on creation);
// stored ones are checked again at every run instead.
Schedule readBody(api::Request& r, const json& body, Schedule base, bool creating) {
  api::Fields f(body);
  f.onlyKnown({"name", "reportType", "scope", "frequency", "hour", "dayOfWeek", "dayOfMonth", "recipients", "timezone", "isActive"});
  if (creating || body.contains("name")) base.name = f.requiredText("name", {.max = 120});
  if (creating || body.contains("reportType")) base.reportType = f.requiredEnum("reportType", {"reminders", "tasks", "overview"});
  if (creating || body.contains("frequency")) {
    base.cadence.frequency = frequencyNamed(f.requiredEnum("frequency", {"daily", "weekly", "monthly"})).value_or(Frequency::Weekly);
  }
  if (creating || body.contains("hour")) {
    if (!body.contains("hour")) f.problem("hour", "is required: a whole number from 0 to 23");
    if (const auto hour = f.optionalInt("hour", 0, 23)) base.cadence.hour = static_cast<int>(*hour);
  }
  if (creating || body.contains("timezone")) {
    const auto zone = f.requiredText("timezone", {.max = 64});
    // The name's shape is checked before any zone database looks it up.
    if (!zone.empty() && (!api::isTimeZone(zone) || !work::knownZone(zone))) f.problem("timezone", "must be a known IANA time zone");
    base.cadence.zone = zone;
  }
  if (const auto active = f.optionalBool("isActive")) base.isActive = *active;

  // The day fields follow the frequency: the one that applies is taken from the body, else kept.
  const bool frequencyChanges = body.contains("frequency");
  const auto frequency = base.cadence.frequency;
  json days = {{"dayOfWeek", frequency == Frequency::Weekly && !frequencyChanges && !creating ? json(base.cadence.dayOfWeek) : json(nullptr)},
               {"dayOfMonth", frequency == Frequency::Monthly && !frequencyChanges && !creating ? json(base.cadence.dayOfMonth) : json(nullptr)}};
  for (const char* name : {"dayOfWeek", "dayOfMonth"}) {
    if (body.contains(name)) days[name] = body[name];
  }
  if (const auto d = dayField(f, days, "dayOfWeek", frequency == Frequency::Weekly, 7)) base.cadence.dayOfWeek = *d;
  if (const auto d = dayField(f, days, "dayOfMonth", frequency == Frequency::Monthly, 28)) base.cadence.dayOfMonth = *d;

  if (creating || body.contains("recipients")) {
    const auto& list = body.contains("recipients") ? body["recipients"] : json(nullptr);
    std::vector<std::string> recipients;
    if (!list.is_array() || list.empty() || list.size() > kMaxRecipients) {
      f.problem("recipients", "must list 1 to " + std::to_string(kMaxRecipients) + " addresses");
    } else {
      const auto allowed = allowedFor(r);
      for (const auto& entry : list) {
        const auto address = entry.is_string() ? auth::normaliseEmail(entry.get<std::string>()) : "";
        if (std::find(allowed.begin(), allowed.end(), address) == allowed.end()) {
          f.problem("recipients", "may only name addresses you are allowed to send reports to");
          break;
        }
        if (std::find(recipients.begin(), recipients.end(), address) == recipients.end()) recipients.push_back(address);
      }
    }
    base.recipients = recipients;
  }

  if (base.reportType != "overview") {
    base.scope.reset();
  } else if (body.contains("scope") && !body["scope"].is_null()) {
    const auto name = f.requiredEnum("scope", {"personal", "team", "global"});
    const auto scope = dashboard::scopeNamed(name);
    if (scope && !dashboard::mayRead(r.user(), *scope)) f.problem("scope", "is wider than your role may report on");
    base.scope = name;
  } else if (creating || body.contains("scope") || !base.scope) {
    // Left out: the widest scope the caller may read.
    const auto widest = widestScope(r.user());
    base.scope = widest == dashboard::Scope::Global ? "global" : widest == dashboard::Scope::Team ? "team" : "personal";
  }
  f.check();
  return base;
}

void save(api::Request& r, Schedule& s, bool creating) {
  const auto now = util::nowSeconds();
  // A change of cadence or a reactivation starts from the next slot to come; missed ones are not sent.
  s.nextRunAt = slotAfter(s.cadence, now).at;
  s.updatedAt = now;
  auto tenant = r.tenant();
  const auto frequency = s.cadence.frequency;
  const std::optional<int> dayOfWeek = frequency == Frequency::Weekly ? std::optional(s.cadence.dayOfWeek) : std::nullopt;
  const std::optional<int> dayOfMonth = frequency == Frequency::Monthly ? std::optional(s.cadence.dayOfMonth) : std::nullopt;
  const auto recipients = json(s.recipients).dump();
  if (creating) {
    s.publicId = util::newPublicId();
    s.createdAt = now;
    s.userId = r.user().userId;
    s.tenantId = tenant.tenantId();
    tenant.run(
        "INSERT INTO report_schedules (public_id, tenant_id, user_id, name, report_type, scope, frequency, hour, day_of_week, "
        "day_of_month, recipients_json, timezone, is_active, next_run_at, created_at, updated_at) "
        "VALUES (?, :tenant, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        s.publicId, s.userId, s.name, s.reportType, s.scope, frequencyName(frequency), s.cadence.hour, dayOfWeek, dayOfMonth,
        recipients, s.cadence.zone, s.isActive, s.nextRunAt, now, now);
  } else {
    tenant.run(
        "UPDATE report_schedules SET name = ?, report_type = ?, scope = ?, frequency = ?, hour = ?, day_of_week = ?, "
        "day_of_month = ?, recipients_json = ?, timezone = ?, is_active = ?, next_run_at = ?, updated_at = ? "
        "WHERE tenant_id = :tenant AND id = ?",
        s.name, s.reportType, s.scope, frequencyName(frequency), s.cadence.hour, dayOfWeek, dayOfMonth, recipients,
        s.cadence.zone, s.isActive, s.nextRunAt, now, s.id);
  }
}

api::Response list(api::Request& r) {
  auto tenant = r.tenant();
  json out = json::array();
  for (const auto& s : schedulesOf(tenant, r.user().userId)) out.push_back(scheduleJson(s));
  return api::Response::ok(out);
}

api::Response create(api::Request& r, const Shared& shared) {
  Schedule base;
  auto s = readBody(r, r.json(), base, true);
  save(r, s, true);
  shared.wake();
  auto tenant = r.tenant();
  return api::Response::ok(scheduleJson(*findSchedule(tenant, r.user().userId, s.publicId)), 201);
}

api::Response update(api::Request& r, const Shared& shared) {
  auto s = readBody(r, r.json(), ownSchedule(r), false);
  save(r, s, false);
  shared.wake();
  auto tenant = r.tenant();
  return api::Response::ok(scheduleJson(*findSchedule(tenant, r.user().userId, s.publicId)));
}

api::Response remove(api::Request& r) {
  const auto s = ownSchedule(r);
  r.tenant().run("DELETE FROM report_schedules WHERE tenant_id = :tenant AND id = ?", s.id);
  return api::Response::ok(nullptr);
}

// Runs at once, active or not, at most once a minute per schedule (each run mails every recipient).
api::Response runNow(api::Request& r, const Shared& shared) {
  api::Fields f(r.json());
  f.onlyKnown({});
  f.check();
  const auto s = ownSchedule(r);
  const auto now = util::nowSeconds();
  auto& db = r.db();
  int claimed = 0;
  {
    store::Transaction tx(db);
    claimed = db.run(
        "UPDATE report_schedules SET last_manual_run_at = ? WHERE id = ? AND (last_manual_run_at IS NULL OR last_manual_run_at <= ?)",
        now, s.id, now - kRunInterval);
    tx.commit();
  }
  if (claimed == 0) {
    const auto wait = std::max<std::int64_t>(1, s.lastManualRunAt.value_or(now) + kRunInterval - now);
    throw api::HttpError(429, "REPORT_RUN_TOO_SOON", "This schedule was sent less than a minute ago; try again in " +
                                                         std::to_string(wait) + " s")
        .withHeader("Retry-After", std::to_string(wait));
  }
  const auto outcome = runSchedule(db, shared.mailer, s, now);
  return api::Response::ok({{"status", outcome.sent ? "sent" : "failed"},
                            {"message", outcome.sent ? json(nullptr) : json(outcome.message)},
                            {"recipients", outcome.recipients}});
}

}  // namespace

void registerRoutes(api::Router& router, app::Context& context) {
  auto shared = std::make_shared<Shared>(Shared{.mailer = {context.outbox, context.settings.appUrl}});
  // Only a serving process (one with notifications) runs schedules; a route listing serves nothing.
  // The routes own the scheduler, so it stops with them, before the store they use is closed.
  if (context.notifications) {
    shared->scheduler = std::make_shared<Scheduler>(context.database, shared->mailer, context.settings.noticeTick);
    shared->scheduler->start();
  }
  router.get("/report-schedules", list);
  router.get("/report-schedules/recipients", [](api::Request& r) { return api::Response::ok(allowedFor(r)); });
  router.post("/report-schedules", [shared](api::Request& r) { return create(r, *shared); });
  router.patch("/report-schedules/{id}", [shared](api::Request& r) { return update(r, *shared); });
  router.del("/report-schedules/{id}", remove);
  router.post("/report-schedules/{id}/run", [shared](api::Request& r) { return runNow(r, *shared); }, {.transaction = false});
}

}  // namespace vorandell::reports
