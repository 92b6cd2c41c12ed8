// Paying through the payment provider double: the order, its approval page, capture with its
// refusals and repeats, return addresses, lapsed orders, renewal charges and payment sync.
#include <gtest/gtest.h>

#include "http/billing_support.h"
#include "util/clock.h"

using namespace vorandell::testing;

TEST(BillingProvider, AnApprovedOrderIsCapturedOnceIntoAPaidPeriod) {
  BillingPeople p;
  const auto created = p.owner.post("/api/v1/subscriptions/create", {{"planCode", "pro"}, {"returnUrl", kReturnUrl}});
  ASSERT_EQ(created.status, 201) << created.body;
  const auto order = dataOf(created);
  EXPECT_EQ(order["amount"].dump(), "29.9");
  EXPECT_EQ(order["currency"], "USD");
  const auto approveUrl = order["approveUrl"].get<std::string>();
  EXPECT_EQ(approveUrl, p.service.baseUrl() + "/sandbox/checkout/" + order["orderId"].get<std::string>());

  Client browser(p.service.baseUrl());
  const auto page = browser.send("GET", approveUrl, "", {}, true);
  ASSERT_EQ(page.status, 200);
  EXPECT_NE(page.header("content-type")->find("text/html"), std::string::npos);
  EXPECT_NE(page.body.find("<button type=\"submit\" class=\"primary\">Approve</button>"), std::string::npos);
  EXPECT_NE(page.body.find("<button type=\"submit\">Cancel</button>"), std::string::npos);
  EXPECT_NE(page.body.find("29.90 USD"), std::string::npos);

  const auto early = p.owner.post("/api/v1/subscriptions/capture", {{"orderId", order["orderId"]}});
  EXPECT_EQ(early.status, 409);
  EXPECT_EQ(early.json()["errorCode"], "ORDER_NOT_APPROVED");

  const auto approved = browser.send("POST", approveUrl + "/approve", "", {}, true);
  ASSERT_EQ(approved.status, 303) << approved.body;
  const auto location = approved.header("location").value_or("");
  EXPECT_EQ(location.rfind(kReturnUrl + "&token=" + order["orderId"].get<std::string>() + "&PayerID=", 0), 0u) << location;
  EXPECT_EQ(browser.send("POST", approveUrl + "/approve", "", {}, true).status, 409) << "approved once only";
  EXPECT_EQ(browser.send("GET", approveUrl, "", {}, true).status, 409);

  // Another organisation's owner cannot capture it.
  EXPECT_EQ(p.stranger.post("/api/v1/subscriptions/capture", {{"orderId", order["orderId"]}}).status, 404);

  const auto captured = p.owner.post("/api/v1/subscriptions/capture", {{"orderId", order["orderId"]}});
  ASSERT_EQ(captured.status, 200) << captured.body;
  const auto s = dataOf(captured);
  EXPECT_EQ(s["plan"]["code"], "pro");
  EXPECT_TRUE(s["hasPaypalSubscription"].get<bool>());
  EXPECT_EQ(s["status"], "active");
  auto receipts = p.receipts(p.owner);
  ASSERT_EQ(receipts.size(), 1u);
  EXPECT_EQ(receipts[0]["status"], "paid");
  EXPECT_EQ(receipts[0]["amount"].dump(), "29.9");
  EXPECT_EQ(receipts[0]["planName"], "Pro");
  EXPECT_EQ(receipts[0]["periodStart"], s["currentPeriodStart"]);

  const auto repeat = p.owner.post("/api/v1/subscriptions/capture", {{"orderId", order["orderId"]}});
  EXPECT_EQ(repeat.status, 200);
  EXPECT_EQ(dataOf(repeat)["plan"]["code"], "pro");
  EXPECT_EQ(p.receipts(p.owner).size(), 1u) << "a repeated capture issues no second receipt";
  EXPECT_EQ(p.owner.post("/api/v1/subscriptions/create", {{"planCode", "pro"}, {"returnUrl", kReturnUrl}}).status, 409);
}

TEST(BillingProvider, DeclinedCancelledAndLapsedOrdersChangeNothing) {
  BillingPeople p;
  const auto orderId = approvedOrder(p.service, p.owner, "starter");
  ASSERT_EQ(p.owner.post("/api/v1/test/billing/decline-next-capture").status, 200);
  const auto declined = p.owner.post("/api/v1/subscriptions/capture", {{"orderId", orderId}});
  EXPECT_EQ(declined.status, 402) << declined.body;
  EXPECT_EQ(declined.json()["errorCode"], "PAYMENT_DECLINED");
  EXPECT_EQ(p.summary(p.owner)["plan"]["code"], "free");
  EXPECT_TRUE(p.receipts(p.owner).empty());
  EXPECT_EQ(p.owner.post("/api/v1/subscriptions/capture", {{"orderId", orderId}}).status, 200) << "the decline was one-shot";

  // The payer cancels on the page: back to the client with cancelled=1, and the order is dead.
  const auto created = p.owner.post("/api/v1/subscriptions/create", {{"planCode", "business"}, {"returnUrl", kReturnUrl + "#plans"}});
  ASSERT_EQ(created.status, 201);
  Client browser(p.service.baseUrl());
  const auto cancelled = browser.send("POST", dataOf(created)["approveUrl"].get<std::string>() + "/cancel", "", {}, true);
  ASSERT_EQ(cancelled.status, 303);
  EXPECT_EQ(cancelled.header("location"), kReturnUrl + "&token=" + dataOf(created)["orderId"].get<std::string>() + "&cancelled=1#plans");
  EXPECT_EQ(p.owner.post("/api/v1/subscriptions/capture", {{"orderId", dataOf(created)["orderId"]}}).status, 409);

  // An order nobody approves lapses after three hours.
  const auto late = p.owner.post("/api/v1/subscriptions/create", {{"planCode", "business"}, {"returnUrl", kReturnUrl}});
  ASSERT_EQ(late.status, 201);
  setClock(p.owner, vorandell::util::isoFromSeconds(vorandell::util::nowSeconds() + 3 * 3600 + 5));
  const auto url = dataOf(late)["approveUrl"].get<std::string>();
  EXPECT_EQ(browser.send("GET", url, "", {}, true).status, 409);
  EXPECT_EQ(browser.send("POST", url + "/approve", "", {}, true).status, 409);
  EXPECT_EQ(browser.send("GET", p.service.baseUrl() + "/sandbox/checkout/NOSUCHORDER", "", {}, true).status, 404);
}

TEST(BillingProvider, OrdersReturnOnlyToTheClientOrTheServiceAndNeedAPaidPlan) {
  BillingPeople p;
  const auto create = [&](const std::string& plan, const std::string& url) {
    return p.owner.post("/api/v1/subscriptions/create", {{"planCode", plan}, {"returnUrl", url}});
  };
  for (const std::string bad : {"https://evil.example/settings", "//evil.example/x", "/settings", "javascript:alert(1)",
                                "http://localhost:5273@evil.example/", "http://localhost:5273.evil.example/"}) {
    const auto r = create("pro", bad);
    EXPECT_EQ(r.status, 400) << bad << " " << r.body;
    EXPECT_TRUE(r.json()["details"].contains("returnUrl")) << bad;
  }
  EXPECT_EQ(create("pro", p.service.baseUrl() + "/done").status, 201) << "the service's own address";
  EXPECT_EQ(create("platinum", kReturnUrl).status, 404);
  EXPECT_EQ(create("free", kReturnUrl).status, 409);
}

TEST(BillingProvider, RenewalsAreChargedAndAFailedChargeWaitsForTheRetryAndASync) {
  BillingPeople p;
  payForPlan(p.service, p.owner, "pro");
  const auto first = p.owner.post("/api/v1/test/billing/charge-now");
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_TRUE(dataOf(first)["receiptIssued"].get<bool>());
  auto receipts = p.receipts(p.owner);
  ASSERT_EQ(receipts.size(), 2u);
  EXPECT_EQ(receipts[0]["status"], "paid") << "the provider charged the renewal";

  ASSERT_EQ(p.owner.post("/api/v1/test/billing/fail-next-charge").status, 200);
  ASSERT_EQ(p.owner.post("/api/v1/test/billing/charge-now").status, 200);
  receipts = p.receipts(p.owner);
  ASSERT_EQ(receipts.size(), 3u);
  EXPECT_EQ(receipts[0]["status"], "pending");
  auto summary = p.summary(p.owner);
  EXPECT_TRUE(summary["emailQuota"]["resetPending"].get<bool>());

  auto sync = dataOf(p.owner.post("/api/v1/subscriptions/sync-payment"));
  EXPECT_FALSE(sync["paymentFound"].get<bool>());
  EXPECT_TRUE(sync["emailQuota"]["resetPending"].get<bool>());
  EXPECT_EQ(sync["status"], "active");

  // A day later the provider tries again; the next sync finds the money.
  moveClock(p.owner, "owner@example.com", vorandell::util::isoFromSeconds(vorandell::util::nowSeconds() + 25 * 3600));
  sync = dataOf(p.owner.post("/api/v1/subscriptions/sync-payment"));
  EXPECT_TRUE(sync["paymentFound"].get<bool>()) << sync.dump();
  EXPECT_FALSE(sync["emailQuota"]["resetPending"].get<bool>());
  EXPECT_EQ(p.receipts(p.owner)[0]["status"], "paid");
  EXPECT_FALSE(dataOf(p.owner.post("/api/v1/subscriptions/sync-payment"))["paymentFound"].get<bool>()) << "applied once";
}
