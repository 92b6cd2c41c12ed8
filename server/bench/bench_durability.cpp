// What durable commits cost: tasks created over HTTP (POST /api/v1/tasks, several keep-alive
// connections) with SQLite's synchronous=FULL, the service's default, and with NORMAL, which may
// lose the last commits on a power loss.
//
// Prints one line per setting and a last line `throughput full=… normal=…` (tasks per second) for
// scripts that record the figures.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "measure.h"
#include "support/accounts.h"
#include "support/service.h"

using namespace vorandell::testing;
using namespace vorandell::bench;

namespace {

struct Result {
  double perSecond = 0;
  int failures = 0;
};

Result measure(const std::string& synchronous, int writes, int connections) {
  Service service({.args = {"--sqlite-synchronous", synchronous, "--workers", "4"}});
  Client owner(service.baseUrl());
  const auto session = signUpAndSignIn(service, owner, "bench@example.com", "Bench");
  std::vector<std::vector<double>> perThread(static_cast<std::size_t>(connections));
  std::atomic<int> next{0}, failures{0};
  std::vector<std::thread> pool;
  const auto start = Clock::now();
  for (int t = 0; t < connections; ++t) {
    pool.emplace_back([&, t] {
      Client client(service.baseUrl());
      client.accessToken = session.accessToken;
      client.tenantId = session.tenantPublicId;
      for (int i = next.fetch_add(1); i < writes; i = next.fetch_add(1)) {
        const auto begin = Clock::now();
        const Json body = {{"title", "Task " + std::to_string(i)}, {"timezone", "Europe/Madrid"}, {"priority", "high"}};
        if (client.post("/api/v1/tasks", body).status != 201) ++failures;
        perThread[static_cast<std::size_t>(t)].push_back(msSince(begin));
      }
    });
  }
  for (auto& thread : pool) thread.join();
  const double seconds = msSince(start) / 1000;
  std::vector<double> latencies;
  for (auto& v : perThread) latencies.insert(latencies.end(), v.begin(), v.end());
  std::sort(latencies.begin(), latencies.end());
  const double perSecond = static_cast<double>(writes) / seconds;
  std::printf("POST /api/v1/tasks, synchronous=%-6s %6d writes  %8.1f per s  p50 %7.3f ms  p99 %7.3f ms  failures %d\n",
              synchronous.c_str(), writes, perSecond, percentile(latencies, 0.50), percentile(latencies, 0.99),
              failures.load());
  return {perSecond, failures};
}

}  // namespace

int main() {
  const int writes = envInt("BENCH_WRITES", 2000);
  const int connections = envInt("BENCH_CONNECTIONS", 4);
  std::printf("vorandell-service on loopback; %d tasks created over %d connections per setting\n", writes, connections);
  const auto full = measure("full", writes, connections);
  const auto normal = measure("normal", writes, connections);
  std::printf("synchronous=FULL keeps %.0f%% of NORMAL's write throughput\n", 100 * full.perSecond / normal.perSecond);
  std::printf("throughput full=%.1f normal=%.1f\n", full.perSecond, normal.perSecond);
  return full.failures + normal.failures == 0 ? 0 : 1;
}
