// Sign-in and GET /me throughput and latency of the local service on loopback.
//
// Starts the service with the demo organisation and production password hashing, then runs each
// scenario with several keep-alive connections in parallel and prints requests per second and the
// 50th/99th percentile latency.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "measure.h"
#include "support/service.h"

using namespace vorandell::testing;
using namespace vorandell::bench;

namespace {

struct Result {
  std::vector<double> latenciesMs;
  double seconds = 0;
  int failures = 0;
};

template <typename Setup, typename Step>
Result run(const std::string& base, int connections, int total, Setup setup, Step step) {
  std::vector<std::vector<double>> perThread(static_cast<std::size_t>(connections));
  std::atomic<int> next{0};
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  const auto start = Clock::now();
  for (int t = 0; t < connections; ++t) {
    threads.emplace_back([&, t] {
      Client client(base);
      setup(client);
      while (next.fetch_add(1) < total) {
        const auto begin = Clock::now();
        if (!step(client)) ++failures;
        perThread[static_cast<std::size_t>(t)].push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
      }
    });
  }
  for (auto& th : threads) th.join();
  Result r;
  r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  r.failures = failures;
  for (auto& v : perThread) r.latenciesMs.insert(r.latenciesMs.end(), v.begin(), v.end());
  std::sort(r.latenciesMs.begin(), r.latenciesMs.end());
  return r;
}

void print(const char* name, int connections, const Result& r) {
  std::printf("%-28s %6zu requests  %3d connections  %9.1f req/s  p50 %7.2f ms  p99 %7.2f ms  failures %d\n", name,
              r.latenciesMs.size(), connections, static_cast<double>(r.latenciesMs.size()) / r.seconds,
              percentile(r.latenciesMs, 0.50), percentile(r.latenciesMs, 0.99), r.failures);
}

}  // namespace

int main() {
  const std::string password = "Bench-Pass-1!";
  const int connections = envInt("BENCH_CONNECTIONS", 4);
  const int signIns = envInt("BENCH_SIGNINS", 200);
  const int reads = envInt("BENCH_READS", 20000);
  Service service({.args = {"--demo", "--password-hash", "strong", "--workers", "4"},
                   .env = {{"VORANDELL_DEMO_PASSWORD", password}}});
  const nlohmann::json credentials = {{"email", "member@example.com"}, {"password", password}};
  std::printf("vorandell-service on %s (argon2id interactive limits; loopback)\n", service.baseUrl().c_str());

  const auto signIn = run(service.baseUrl(), connections, signIns, [](Client&) {},
                          [&](Client& c) { return c.post("/api/v1/auth/login", credentials).status == 200; });
  print("POST /auth/login", connections, signIn);

  const auto me = run(
      service.baseUrl(), connections, reads,
      [&](Client& c) { c.accessToken = c.post("/api/v1/auth/login", credentials).json()["data"]["accessToken"]; },
      [](Client& c) { return c.get("/api/v1/me").status == 200; });
  print("GET /me", connections, me);
  return signIn.failures + me.failures == 0 ? 0 : 1;
}
