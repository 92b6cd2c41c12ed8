#include "testclock/routes.h"

#include "api/validate.h"
#include "util/clock.h"
#include "util/log.h"
#include "work/fields.h"

namespace vorandell::testclock {

namespace {

// 2000-01-01 to 2100-01-01: far enough either way for any test, and nothing that overflows a token
// expiry or an occurrence search.
constexpr std::int64_t kEarliest = 946684800;
constexpr std::int64_t kLatest = 4102444800;

// {nowUtc: instant} sets the clock (it runs on from there); {nowUtc: null} returns to the system clock.
api::Response setClock(api::Request& r) {
  const auto& body = r.json();
  api::Fields f(body);
  f.onlyKnown({"nowUtc"});
  if (!body.contains("nowUtc")) f.problem("nowUtc", "is required (an instant, or null for the system clock)");
  const auto now = work::instantField(f, body, "nowUtc");
  if (now.value && (*now.value < kEarliest || *now.value > kLatest)) {
    f.problem("nowUtc", "must fall between 2000 and 2100");
  }
  f.check();
  util::setNowMillis(now.value ? std::optional(*now.value * 1000) : std::nullopt);
  util::logLine("test clock: now is " + util::isoFromSeconds(util::nowSeconds()));
  return api::Response::ok(nlohmann::json{{"nowUtc", util::isoFromMillis(util::nowMillis())}});
}

}  // namespace

void registerRoutes(api::Router& router) {
  router.post("/test/clock", setClock, {.access = api::Access::Public});
}

}  // namespace vorandell::testclock
