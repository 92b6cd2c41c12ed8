#pragma once
// A service on the settable clock that keeps its data folder across restarts, with one signed-in
// owner: for tests of schedulers that must neither skip nor repeat work when the service restarts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "http/work_support.h"

namespace vorandell::testing {

struct ClockedService {
  std::filesystem::path data;
  std::vector<std::string> args;
  std::string ownerEmail;
  std::unique_ptr<Service> service;
  std::unique_ptr<Client> owner;

  // Sessions outlive the clock moves of a test (a day), so the owner signs in once per start.
  ClockedService(const std::string& folder, std::string email, std::vector<std::string> extraArgs = {})
      : data(std::filesystem::temp_directory_path() / (folder + "-" + std::to_string(::getpid()))),
        args({"--test-clock", "--notice-tick", "1", "--access-token-ttl", "86400"}),
        ownerEmail(std::move(email)) {
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::filesystem::remove_all(data);
    start();
  }
  ~ClockedService() {
    service.reset();
    std::filesystem::remove_all(data);
  }
  ClockedService(const ClockedService&) = delete;
  ClockedService& operator=(const ClockedService&) = delete;

  void start() {
    service = std::make_unique<Service>(Service::Options{.args = args, .dataDir = data});
    owner = std::make_unique<Client>(service->baseUrl());
  }
  // Restarts on the same data folder with the clock at `now`, and signs in again.
  void restart(const std::string& now) {
    EXPECT_EQ(service->stop(), 0);
    start();
    setClock(now);
    signIn(*owner, ownerEmail);
  }
  void setClock(const std::string& now) {
    const auto r = owner->post("/api/v1/test/clock", {{"nowUtc", now}});
    ASSERT_EQ(r.status, 200) << r.body;
  }
};

}  // namespace vorandell::testing
