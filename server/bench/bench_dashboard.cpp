// GET /dashboard/stats for the whole organisation with 10,000 tasks and reminders, half of them
// completed (so the completion log holds 5,000 rows), over loopback, with and without the
// reports' breakdown.
//
// Starts the service with the demo users only, seeds the items through the API as the owner (due
// over the 40 days around now, every priority, spread over three spaces), then reads the figures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "measure.h"
#include "support/accounts.h"
#include "support/service.h"
#include "util/clock.h"

using namespace vorandell;
using namespace vorandell::testing;
using namespace vorandell::bench;

namespace {

// Reads `query` `reads` times; prints "NAME  N runs  p50 X ms  p99 Y ms  failures F".
int measure(Client& client, const std::string& query, int reads, int expectedOpen) {
  std::vector<double> latencies;
  int failures = 0;
  for (int i = 0; i < reads; ++i) {
    const auto begin = Clock::now();
    const auto r = client.get("/api/v1/dashboard/stats?" + query);
    latencies.push_back(msSince(begin));
    const auto summary = r.status == 200 ? r.json()["data"]["summary"] : Json(nullptr);
    if (!summary.is_object() || summary["tasksTodo"].get<int>() + summary["activeReminders"].get<int>() != expectedOpen) {
      ++failures;
    }
  }
  std::sort(latencies.begin(), latencies.end());
  std::printf("GET /dashboard/stats?%-24s %5zu runs  p50 %8.2f ms  p99 %8.2f ms  failures %d\n", query.c_str(),
              latencies.size(), percentile(latencies, 0.50), percentile(latencies, 0.99), failures);
  return failures;
}

}  // namespace

int main() {
  const int items = envInt("BENCH_ITEMS", 10000);
  const int reads = envInt("BENCH_READS", 200);
  Service service({.args = {"--demo", "--demo-content", "users", "--sqlite-synchronous", "normal"},
                   .env = {{"VORANDELL_DEMO_PASSWORD", kPassword}}});
  Client owner(service.baseUrl());
  signIn(owner, "owner@example.com");
  std::printf("vorandell-service on %s (loopback); %d items, %d reads per query\n", service.baseUrl().c_str(), items, reads);

  std::vector<std::string> spaces;
  for (const char* name : {"Ops", "Sales", "People"}) {
    const auto r = owner.post("/api/v1/groups", {{"name", name}});
    if (r.status != 201) {
      std::fprintf(stderr, "could not create a space: %ld %s\n", static_cast<long>(r.status), r.body.c_str());
      return 1;
    }
    spaces.push_back(r.json()["data"]["publicId"].get<std::string>());
  }
  const char* priorities[] = {"low", "medium", "high", "urgent"};
  const auto seedStart = Clock::now();
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  int failures = 0, open = 0;
  for (int i = 0; i < items; ++i) {
    const bool task = i % 2 == 0;
    const std::string kind = task ? "tasks" : "reminders";
    const auto due = now + (i % 40 - 20) * 86400 + i % 3600;
    const Json body = {{"title", "Item " + std::to_string(i)}, {"timezone", "Europe/Madrid"},
                       {"priority", priorities[i % 4]}, {"dueAtUtc", util::isoFromSeconds(due)},
                       {"groupId", spaces[static_cast<std::size_t>(i % 3)]}};
    const auto created = owner.post("/api/v1/" + kind, body);
    if (created.status != 201) {
      ++failures;
      continue;
    }
    if (i % 4 < 2) {
      if (owner.post("/api/v1/" + kind + "/" + created.json()["data"]["publicId"].get<std::string>() + "/complete").status != 200) ++failures;
    } else {
      ++open;
    }
  }
  std::printf("seeded %d items (%d open) in %.1f s (failures %d)\n", items, open, msSince(seedStart) / 1000, failures);

  failures += measure(owner, "scope=global", reads, open);
  failures += measure(owner, "scope=global&breakdown=1", reads, open);
  failures += measure(owner, "scope=personal", reads, open);
  return failures == 0 ? 0 : 1;
}
