// GET /tasks/mine?limit=100 with 10,000 tasks in one organisation, over loopback, beside the time
// SQLite alone takes for the same two statements (total and page) in the same run.
//
// Starts the service with the demo organisation, seeds the tasks through the API (as the demo
// manager, who then owns all of them), measures the list with several keep-alive connections, and
// finally runs the list's statements directly on the service's database file.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "store/db.h"
#include "store/tenant_scope.h"
#include "measure.h"
#include "support/accounts.h"
#include "support/service.h"
#include "work/items.h"

using namespace vorandell;
using namespace vorandell::testing;
using namespace vorandell::bench;

namespace {

void print(const char* name, std::vector<double> latencies, double seconds, int failures) {
  std::sort(latencies.begin(), latencies.end());
  std::printf("%-38s %6zu runs  %9.1f per s  p50 %7.3f ms  p99 %7.3f ms  failures %d\n", name, latencies.size(),
              static_cast<double>(latencies.size()) / seconds, percentile(latencies, 0.50), percentile(latencies, 0.99),
              failures);
}

// Runs `total` steps spread over `threads` threads, each with its own signed-in client.
template <typename Step>
int runParallel(const std::string& base, int threads, int total, const std::string& email, std::vector<double>* latencies,
                Step step) {
  std::vector<std::vector<double>> perThread(static_cast<std::size_t>(threads));
  std::atomic<int> next{0};
  std::atomic<int> failures{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      Client client(base);
      signIn(client, email);
      for (int i = next.fetch_add(1); i < total; i = next.fetch_add(1)) {
        const auto begin = Clock::now();
        if (!step(client, i)) ++failures;
        perThread[static_cast<std::size_t>(t)].push_back(msSince(begin));
      }
    });
  }
  for (auto& th : pool) th.join();
  if (latencies) {
    for (auto& v : perThread) latencies->insert(latencies->end(), v.begin(), v.end());
  }
  return failures;
}

}  // namespace

int main() {
  const int tasks = envInt("BENCH_TASKS", 10000);
  const int reads = envInt("BENCH_READS", 2000);
  const int connections = envInt("BENCH_CONNECTIONS", 4);
  const std::string email = "manager@example.com";
  // Only the users: the count of tasks the lists must report is exactly the seeded number.
  Service service({.args = {"--demo", "--demo-content", "users", "--workers", "4"}, .env = {{"VORANDELL_DEMO_PASSWORD", kPassword}}});
  std::printf("vorandell-service on %s (loopback); %d tasks, %d list requests over %d connections\n",
              service.baseUrl().c_str(), tasks, reads, connections);

  const auto seedStart = Clock::now();
  const char* priorities[] = {"low", "medium", "high", "urgent"};
  std::vector<std::string> tagIds;
  {
    Client seeder(service.baseUrl());
    signIn(seeder, email);
    for (int t = 0; t < 10; ++t) {
      const auto r = seeder.post("/api/v1/tags", {{"name", "Tag " + std::to_string(t)}});
      if (r.status != 201) {
        std::fprintf(stderr, "could not create a tag: %ld %s\n", static_cast<long>(r.status), r.body.c_str());
        return 1;
      }
      tagIds.push_back(r.json()["data"]["publicId"].get<std::string>());
    }
  }
  const int seedFailures = runParallel(service.baseUrl(), connections, tasks, email, nullptr, [&](Client& c, int i) {
    const Json body = {{"title", "Task " + std::to_string(i)},
                       {"description", "<p>Seeded for the benchmark</p>"},
                       {"timezone", "Europe/Madrid"},
                       {"priority", priorities[i % 4]},
                       {"dueAtUtc", "2030-01-01T08:00:00.000Z"},
                       {"tagIds", {tagIds[static_cast<std::size_t>(i % 10)]}}};
    return c.post("/api/v1/tasks", body).status == 201;
  });
  std::printf("seeded %d tasks through POST /api/v1/tasks in %.1f s (failures %d)\n", tasks, msSince(seedStart) / 1000,
              seedFailures);

  std::vector<double> http;
  const auto httpStart = Clock::now();
  const int httpFailures = runParallel(service.baseUrl(), connections, reads, email, &http, [&](Client& c, int) {
    const auto r = c.get("/api/v1/tasks/mine?limit=100");
    return r.status == 200 && r.body.find("\"totalItems\":" + std::to_string(tasks)) != std::string::npos;
  });
  print("GET /api/v1/tasks/mine?limit=100", http, msSince(httpStart) / 1000, httpFailures);

  // The same statements straight on the database file, one connection, one after another.
  store::Connection db(service.dataDir() / "vorandell.db");
  auto who = db.query("SELECT id, tenant_id FROM users WHERE email = ?", email);
  who.step();
  const auto viewer = who.i64(0);
  store::TenantScope scope(db, who.i64(1));
  const auto countSql = work::mineCountSql(), pageSql = work::minePageSql();
  std::vector<double> sqlite;
  int sqliteFailures = 0;
  const auto sqliteStart = Clock::now();
  for (int i = 0; i < reads; ++i) {
    const auto begin = Clock::now();
    auto count = scope.query(countSql);
    auto page = scope.query(pageSql);
    for (auto* st : {&count, &page}) {
      st->bindValue(st->namedIndex(":kind"), "task");
      st->bindValue(st->namedIndex(":viewer"), viewer);
    }
    page.bindValue(page.namedIndex(":limit"), 100);
    count.step();
    int rows = 0;
    while (page.step()) ++rows;
    if (count.i64(0) != tasks || rows != 100) ++sqliteFailures;
    sqlite.push_back(msSince(begin));
  }
  print("SQLite alone: the same two statements", sqlite, msSince(sqliteStart) / 1000, sqliteFailures);
  return seedFailures + httpFailures + sqliteFailures == 0 ? 0 : 1;
}
