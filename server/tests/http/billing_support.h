#pragma once
// Billing in tests: the demo organisation's users, a super administrator (who signed up an
// organisation of their own and works in others through x-tenant-id), another organisation, and
// the steps of paying for a plan through the payment provider double.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "http/users_support.h"
#include "http/work_support.h"

namespace vorandell::testing {

inline const std::string kReturnUrl = "http://localhost:5273/settings?section=subscription";
inline const std::string kOperator = "ops@example.net";

struct BillingPeople {
  Service service;
  Client owner{service.baseUrl()};
  Client admin{service.baseUrl()};
  Client manager{service.baseUrl()};
  Client member{service.baseUrl()};
  Client ops{service.baseUrl()};       // super administrator, working in the demo organisation
  Client stranger{service.baseUrl()};  // the owner of another organisation
  SignedIn ownerSession, adminSession, managerSession, memberSession, opsSession, strangerSession;

  explicit BillingPeople(std::vector<std::string> flags = {})
      : service(optionsWith(std::move(flags))),
        ownerSession(signIn(owner, "owner@example.com")),
        adminSession(signIn(admin, "admin@example.com")),
        managerSession(signIn(manager, "manager@example.com")),
        memberSession(signIn(member, "member@example.com")),
        opsSession(signUpAndSignIn(service, ops, kOperator, "Operations")),
        strangerSession(signUpAndSignIn(service, stranger, "stranger@example.org", "Globex")) {
    ops.tenantId = ownerSession.tenantPublicId;
  }

  static Service::Options optionsWith(std::vector<std::string> flags) {
    flags.insert(flags.begin(), {"--demo", "--demo-content", "users", "--test-clock", "--super-admins", kOperator,
                                 "--access-token-ttl", "86400", "--notice-tick", "1"});
    return {.args = flags, .env = {{"VORANDELL_DEMO_PASSWORD", kPassword}}};
  }

  Json summary(Client& who) {
    const auto r = who.get("/api/v1/me/subscription");
    EXPECT_EQ(r.status, 200) << r.body;
    return dataOf(r);
  }
  Json receipts(Client& who) {
    const auto r = who.get("/api/v1/me/subscription/invoices?page=1&pageSize=100");
    EXPECT_EQ(r.status, 200) << r.body;
    return dataOf(r)["items"];
  }
};

// Starts an order for `plan` and lets the payer approve it on the provider's page; answers the order id.
inline std::string approvedOrder(Service& service, Client& owner, const std::string& plan) {
  const auto created = owner.post("/api/v1/subscriptions/create", {{"planCode", plan}, {"returnUrl", kReturnUrl}});
  EXPECT_EQ(created.status, 201) << created.body;
  const auto orderId = dataOf(created)["orderId"].get<std::string>();
  Client browser(service.baseUrl());
  const auto approved = browser.send("POST", dataOf(created)["approveUrl"].get<std::string>() + "/approve", "", {}, true);
  EXPECT_EQ(approved.status, 303) << approved.body;
  return orderId;
}

// Pays for `plan` through the provider: order, approval, capture. Answers the summary.
inline Json payForPlan(Service& service, Client& owner, const std::string& plan) {
  const auto orderId = approvedOrder(service, owner, plan);
  const auto captured = owner.post("/api/v1/subscriptions/capture", {{"orderId", orderId}});
  EXPECT_EQ(captured.status, 200) << captured.body;
  return dataOf(captured);
}

inline void setClock(Client& anyone, const std::string& now) {
  const auto r = anyone.post("/api/v1/test/clock", {{"nowUtc", now}});
  ASSERT_EQ(r.status, 200) << r.body;
}

// Moves the clock and signs `who` in again: a clock moved by weeks outlives every token. The
// organisation `who` works in stays the same.
inline void moveClock(Client& who, const std::string& email, const std::string& now) {
  setClock(who, now);
  const auto tenant = who.tenantId;
  signIn(who, email);
  who.tenantId = tenant;
}

}  // namespace vorandell::testing
