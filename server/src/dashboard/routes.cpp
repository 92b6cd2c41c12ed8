/*
 * Answers the statistics request: it validates the query, checks the caller's role, reads the
 * records once and hands them to the JSON builders. The breakdown is added only when asked for.
 */
#include "dashboard/routes.h"

#include "api/errors.h"
#include "api/validate.h"
#include "dashboard/breakdown.h"
#include "dashboard/records.h"
#include "dashboard/stats.h"
#include "inbox/day_window.h"
#include "util/clock.h"

namespace vorandell::dashboard {

using nlohmann::json;

namespace {

api::Response stats(api::Request& r) {
  // The parameters come from the query string, so the body is an empty object; Fields serves to
  // collect problems, letting a bad scope and a bad breakdown be reported together.
  api::Fields f(json::object());
  const auto scopeText = r.queryParam("scope");
  const auto scope = scopeText ? scopeNamed(*scopeText) : std::nullopt;
  if (!scope) f.problem("scope", "must be one of personal, team, global");
  const auto breakdownText = r.queryParam("breakdown").value_or("0");
  if (breakdownText != "0" && breakdownText != "1") f.problem("breakdown", "must be 0 or 1");
  f.check();
  const Scope which = scope.value();
  if (!mayRead(r.user(), which)) throw api::forbidden("Your role does not show the figures of this scope");

  // One instant is used for the day window and for every overdue test, so the figures cannot
  // disagree around midnight.
  const auto now = util::nowSeconds();
  auto tenant = r.tenant();
  const auto zone = inbox::displayZone(tenant, r.user().userId);
  const Days days(now, zone, kDoneDays);
  // Completions are read from the first day's midnight up to, but not including, the end of today.
  const auto records = readRecords(tenant, which, r.user().userId, days.start(0), days.endOfToday());
  auto out = statsJson(records, which, days, now, zone);
  if (breakdownText == "1") out["breakdown"] = breakdownJson(records, days, now);
  return api::Response::ok(out);
}

}  // namespace

void registerRoutes(api::Router& router, app::Context&) { router.get("/dashboard/stats", stats); }

}  // namespace vorandell::dashboard
