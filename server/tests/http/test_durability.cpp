// What was acknowledged stays: a crash in the middle of concurrent writes loses no answered write,
// and counters that protect sign-in survive a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <mutex>
#include <set>
#include <thread>

#include "http/work_support.h"
#include "store/db.h"

using namespace vorandell::testing;

namespace {

// A data folder that outlives the services started on it.
struct DataFolder {
  std::filesystem::path root;
  DataFolder() {
    char pattern[] = "/tmp/vorandell-durability-XXXXXX";
    root = mkdtemp(pattern);
  }
  ~DataFolder() { std::filesystem::remove_all(root); }
  std::filesystem::path data() const { return root / "data"; }
};

}  // namespace

TEST(Durability, EveryAcknowledgedWriteSurvivesAKillDuringConcurrentWrites) {
  constexpr int kWriters = 4;
  constexpr int kAcknowledgedBeforeKill = 120;
  DataFolder folder;
  std::set<std::string> acknowledged;
  {
    Service service({.dataDir = folder.data()});
    Client owner(service.baseUrl());
    const auto session = signUpAndSignIn(service, owner, "ana@example.com", "Acme");
    std::mutex mutex;
    std::atomic<bool> serviceGone{false};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
      writers.emplace_back([&, w] {
        Client client(service.baseUrl());
        client.accessToken = session.accessToken;
        client.tenantId = session.tenantPublicId;
        for (int n = 0; !serviceGone; ++n) {
          try {
            const auto r = client.post("/api/v1/tasks", taskBody("w" + std::to_string(w) + "-" + std::to_string(n)));
            if (r.status != 201) continue;
            std::lock_guard lock(mutex);
            acknowledged.insert(r.json()["data"]["publicId"].get<std::string>());
          } catch (const std::runtime_error&) {
            return;  // the connection died with the service
          }
        }
      });
    }
    for (;;) {
      {
        std::lock_guard lock(mutex);
        if (acknowledged.size() >= kAcknowledgedBeforeKill) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    service.kill();  // writes are still under way
    serviceGone = true;
    for (auto& writer : writers) writer.join();
  }
  ASSERT_GE(acknowledged.size(), static_cast<std::size_t>(kAcknowledgedBeforeKill));

  Service restarted({.dataDir = folder.data()});
  Client owner(restarted.baseUrl());
  signIn(owner, "ana@example.com");
  const auto list = owner.get("/api/v1/tasks/mine?limit=1");
  ASSERT_EQ(list.status, 200) << list.body;
  EXPECT_GE(list.json()["meta"]["totalItems"].get<std::size_t>(), acknowledged.size());
  restarted.stop();

  vorandell::store::Connection db(folder.data() / "vorandell.db");
  auto check = db.query("PRAGMA integrity_check");
  ASSERT_TRUE(check.step());
  EXPECT_EQ(check.text(0), "ok");
  std::set<std::string> stored;
  for (auto st = db.query("SELECT public_id FROM work_items"); st.step();) stored.insert(st.text(0));
  std::vector<std::string> lost;
  std::set_difference(acknowledged.begin(), acknowledged.end(), stored.begin(), stored.end(), std::back_inserter(lost));
  EXPECT_TRUE(lost.empty()) << lost.size() << " acknowledged task(s) lost, e.g. " << lost.front();
}

TEST(Durability, ARestartDoesNotResetTheSignInPause) {
  DataFolder folder;
  {
    Service service({.dataDir = folder.data()});
    Client owner(service.baseUrl());
    signUpAndSignIn(service, owner, "ana@example.com", "Acme");
    Client attacker(service.baseUrl());
    for (int i = 0; i < 5; ++i) {
      const auto r = attacker.post("/api/v1/auth/login", {{"email", "ana@example.com"}, {"password", "Guess-" + std::to_string(i)}});
      EXPECT_EQ(r.status, 401);
    }
  }
  Service restarted({.dataDir = folder.data()});
  Client attacker(restarted.baseUrl());
  const auto paused = attacker.post("/api/v1/auth/login", {{"email", "ana@example.com"}, {"password", kPassword}});
  EXPECT_EQ(paused.status, 429) << paused.body;
  EXPECT_EQ(paused.json()["errorCode"], "TOO_MANY_ATTEMPTS");
  EXPECT_TRUE(paused.header("retry-after"));
  // The pause belongs to that account only.
  Client bob(restarted.baseUrl());
  signUpAndSignIn(restarted, bob, "bob@example.com", "Globex");
  EXPECT_EQ(Client(restarted.baseUrl()).post("/api/v1/auth/login", {{"email", "bob@example.com"}, {"password", kPassword}}).status,
            200);
}
