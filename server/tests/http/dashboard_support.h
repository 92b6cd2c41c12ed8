#pragma once
// The demo organisation's four users on the settable clock, for the dashboard's tests: every
// instant of a hand-built data set is chosen, so each figure can be worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "http/work_support.h"

namespace vorandell::testing {

struct ClockedOrganisation {
  Service service{{.args = {"--demo", "--demo-content", "users", "--test-clock"},
                   .env = {{"VORANDELL_DEMO_PASSWORD", kPassword}}}};
  Client owner{service.baseUrl()}, admin{service.baseUrl()}, manager{service.baseUrl()}, member{service.baseUrl()};

  // Moves the clock and signs everyone in again (a move of days outlives any access token).
  void at(const std::string& nowUtc) {
    const auto r = owner.post("/api/v1/test/clock", {{"nowUtc", nowUtc}});
    ASSERT_EQ(r.status, 200) << r.body;
    signIn(owner, "owner@example.com");
    signIn(admin, "admin@example.com");
    signIn(manager, "manager@example.com");
    signIn(member, "member@example.com");
  }
};

inline Json statsOf(Client& client, const std::string& query) {
  const auto r = client.get("/api/v1/dashboard/stats?" + query);
  EXPECT_EQ(r.status, 200) << query << " " << r.body;
  return r.json()["data"];
}

inline std::string publicIdOf(Client& client) { return client.get("/api/v1/me").json()["data"]["publicId"]; }

inline void post(Client& client, const std::string& path, const Json& body = Json::object()) {
  const auto r = client.post(path, body);
  ASSERT_EQ(r.status, 200) << path << " " << r.body;
}

}  // namespace vorandell::testing
