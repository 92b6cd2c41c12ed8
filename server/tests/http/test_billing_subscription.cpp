// The subscription: summary, plans, rights, plan changes with their refusals, cancel and
// reactivate, usage add-ons with proration in whole cents.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "http/billing_support.h"

using namespace vorandell::testing;

TEST(BillingSubscription, ANewOrganisationStartsOnTheFreePlanWithEveryFigure) {
  BillingPeople p;
  const auto s = p.summary(p.stranger);
  EXPECT_EQ(s["plan"]["code"], "free");
  EXPECT_TRUE(s["plan"]["isFreemium"].get<bool>());
  EXPECT_EQ(s["status"], "active");
  EXPECT_FALSE(s["hasPaypalSubscription"].get<bool>());
  EXPECT_TRUE(s["paymentsConfigured"].get<bool>());
  EXPECT_EQ(s["seats"], 1);
  EXPECT_EQ(s["monthlyTotal"], 0);
  EXPECT_EQ(s["storage"]["baseMb"], 1024);
  EXPECT_EQ(s["storage"]["effectiveMb"], 1024);
  EXPECT_EQ(s["usage"]["groups"], 0);
  EXPECT_EQ(s["emailQuota"]["limit"], 200);
  EXPECT_EQ(s["emailQuota"]["resetAt"], s["currentPeriodEnd"]);
  EXPECT_TRUE(s["storageAddons"].empty());

  // The demo counts its four active users; the super administrator working in it is no seat.
  EXPECT_EQ(p.summary(p.ops)["seats"], 4);
  EXPECT_EQ(p.summary(p.member)["seats"], 4) << "everyone in the organisation reads the summary";

  const auto plans = dataOf(p.member.get("/api/v1/me/subscription/plans"));
  std::vector<std::string> codes;
  for (const auto& plan : plans) codes.push_back(plan["code"]);
  EXPECT_EQ(codes, (std::vector<std::string>{"free", "starter", "pro", "business"}));
  EXPECT_EQ(plans[2]["priceMonthly"], 29.9);
  EXPECT_EQ(plans[2]["pricePerUserMonthly"], 5);
  EXPECT_EQ(plans[3]["limits"]["storageMb"], -1);
}

TEST(BillingSubscription, OnlySubscriptionOwnersChangeItAndOnlyPaymentAccessReadsReceipts) {
  BillingPeople p;
  const struct {
    std::string method, path;
    Json body;
  } ownerOnly[] = {
      {"POST", "/api/v1/me/subscription/plan", {{"planCode", "free"}}},
      {"POST", "/api/v1/me/subscription/cancel", Json::object()},
      {"POST", "/api/v1/me/subscription/reactivate", Json::object()},
      {"POST", "/api/v1/me/subscription/usage-addons", {{"metric", "storage"}, {"units", 1}}},
      {"POST", "/api/v1/subscriptions/create", {{"planCode", "pro"}, {"returnUrl", kReturnUrl}}},
      {"POST", "/api/v1/subscriptions/capture", {{"orderId", "NOPE"}}},
      {"POST", "/api/v1/subscriptions/sync-payment", Json::object()},
  };
  for (Client* who : {&p.admin, &p.manager, &p.member}) {
    for (const auto& c : ownerOnly) {
      const auto r = who->send(c.method, c.path, c.body.dump(), {"Content-Type: application/json"});
      EXPECT_EQ(r.status, 403) << c.path << " " << r.body;
      EXPECT_EQ(r.json()["errorCode"], "SUBSCRIPTION_OWNER_REQUIRED") << c.path;
    }
  }
  EXPECT_EQ(p.owner.get("/api/v1/me/subscription/invoices").status, 200);
  EXPECT_EQ(p.admin.get("/api/v1/me/subscription/invoices").status, 200);
  for (Client* who : {&p.manager, &p.member}) {
    const auto r = who->get("/api/v1/me/subscription/invoices");
    EXPECT_EQ(r.status, 403);
    EXPECT_EQ(r.json()["errorCode"], "PAYMENT_ACCESS_REQUIRED");
  }
  for (Client* who : {&p.owner, &p.admin}) {
    const auto r = who->post("/api/v1/me/subscription/invoices", {{"amount", 10}, {"currency", "USD"}});
    EXPECT_EQ(r.status, 403);
    EXPECT_EQ(r.json()["errorCode"], "SUPER_ADMIN_REQUIRED");
  }
  // The super administrator may act as the owner in the organisation they work in.
  EXPECT_EQ(p.ops.post("/api/v1/subscriptions/sync-payment").status, 200);
}

TEST(BillingSubscription, PlanChangesRefuseWhatWouldBeFreeUnknownUnchangedOrTooSmall) {
  BillingPeople p;
  const auto change = [&](const std::string& code) { return p.owner.post("/api/v1/me/subscription/plan", {{"planCode", code}}); };
  EXPECT_EQ(change("platinum").status, 404);
  EXPECT_EQ(change("platinum").json()["errorCode"], "PLAN_NOT_FOUND");
  EXPECT_EQ(change("free").status, 409);
  EXPECT_EQ(change("free").json()["errorCode"], "PLAN_UNCHANGED");
  const auto dearer = change("pro");
  EXPECT_EQ(dearer.status, 402) << dearer.body;
  EXPECT_EQ(dearer.json()["errorCode"], "PAYMENT_REQUIRED");
  EXPECT_EQ(p.summary(p.owner)["plan"]["code"], "free") << "a refused change changes nothing";
  EXPECT_EQ(p.owner.post("/api/v1/me/subscription/plan", Json::object()).status, 400);

  // Paid through the provider, Business; then Starter is cheaper and applies at once.
  const auto paid = payForPlan(p.service, p.owner, "business");
  EXPECT_EQ(paid["plan"]["code"], "business");
  EXPECT_TRUE(paid["hasPaypalSubscription"].get<bool>());
  ASSERT_EQ(change("starter").status, 200);
  EXPECT_EQ(p.summary(p.owner)["plan"]["code"], "starter");
  EXPECT_TRUE(p.summary(p.owner)["hasPaypalSubscription"].get<bool>()) << "the provider's subscription was revised, not dropped";

  // Four spaces do not fit in the free plan's three: refused, naming spaces.
  for (int i = 0; i < 4; ++i) create(p.owner, "/api/v1/groups", {{"name", "Space " + std::to_string(i)}});
  const auto tooSmall = change("free");
  EXPECT_EQ(tooSmall.status, 409);
  EXPECT_EQ(tooSmall.json()["errorCode"], "PLAN_LIMITS_EXCEEDED");
  EXPECT_NE(tooSmall.json()["message"].get<std::string>().find("spaces"), std::string::npos) << tooSmall.body;
  EXPECT_EQ(tooSmall.json()["details"]["metric"], "spaces");

  // A change the provider refuses leaves everything as it was.
  ASSERT_EQ(p.owner.post("/api/v1/test/billing/fail-next-cancel").status, 200);
  const auto group = dataOf(p.owner.get("/api/v1/groups"))[0]["publicId"].get<std::string>();
  ASSERT_EQ(p.owner.del("/api/v1/groups/" + group).status / 100, 2);
  const auto refused = change("free");
  EXPECT_EQ(refused.status, 502) << refused.body;
  EXPECT_EQ(p.summary(p.owner)["plan"]["code"], "starter");
  ASSERT_EQ(change("free").status, 200);
  EXPECT_FALSE(p.summary(p.owner)["hasPaypalSubscription"].get<bool>()) << "a free plan ends the provider's charges";
}

TEST(BillingSubscription, AnEqualCostPlanIsNotAnUpgrade) {
  // 35.74 + 4 × 1.04 = 39.90 exactly, the same as Beta for the demo's four users.
  const auto file = std::filesystem::temp_directory_path() / ("vorandell-plans-" + std::to_string(::getpid()) + ".json");
  std::ofstream(file) << R"({"plans": [
    {"code": "free", "name": "Free", "isFreemium": true, "priceMonthly": 0, "includedUsers": 5,
     "limits": {"storageMb": 100, "maxGroups": 3, "reminders": 10, "inboundEmailsPerMonth": 0, "outboundEmailsPerMonth": 10}},
    {"code": "alpha", "name": "Alpha", "priceMonthly": "35.74", "includedUsers": 0, "pricePerUserMonthly": "1.04",
     "limits": {"storageMb": 100, "maxGroups": 3, "reminders": 10, "inboundEmailsPerMonth": 0, "outboundEmailsPerMonth": 10}},
    {"code": "beta", "name": "Beta", "priceMonthly": "39.90", "includedUsers": 4, "pricePerUserMonthly": "9.99",
     "limits": {"storageMb": 100, "maxGroups": 3, "reminders": 10, "inboundEmailsPerMonth": 0, "outboundEmailsPerMonth": 10}},
    {"code": "gamma", "name": "Gamma", "priceMonthly": "39.91", "includedUsers": 4,
     "limits": {"storageMb": 100, "maxGroups": 3, "reminders": 10, "inboundEmailsPerMonth": 0, "outboundEmailsPerMonth": 10}}]})";
  BillingPeople p({"--plans-file", file.string()});
  std::filesystem::remove(file);
  const auto created = p.owner.post("/api/v1/subscriptions/create", {{"planCode", "alpha"}, {"returnUrl", kReturnUrl}});
  ASSERT_EQ(created.status, 201) << created.body;
  EXPECT_EQ(dataOf(created)["amount"].dump(), "39.9");
  payForPlan(p.service, p.owner, "alpha");
  EXPECT_EQ(p.summary(p.owner)["monthlyTotal"].dump(), "39.9");
  EXPECT_EQ(p.owner.post("/api/v1/me/subscription/plan", {{"planCode", "gamma"}}).status, 402) << "one cent more is an upgrade";
  const auto equal = p.owner.post("/api/v1/me/subscription/plan", {{"planCode", "beta"}});
  EXPECT_EQ(equal.status, 200) << equal.body;
  EXPECT_EQ(p.summary(p.owner)["plan"]["code"], "beta");
}

TEST(BillingSubscription, CancelAndReactivateKeepEverythingAndRefuseRepeats) {
  BillingPeople p;
  payForPlan(p.service, p.owner, "pro");
  ASSERT_EQ(p.owner.post("/api/v1/test/billing/fail-next-cancel").status, 200);
  const auto failed = p.owner.post("/api/v1/me/subscription/cancel");
  EXPECT_EQ(failed.status, 502) << failed.body;
  EXPECT_EQ(p.summary(p.owner)["status"], "active");
  EXPECT_TRUE(p.summary(p.owner)["hasPaypalSubscription"].get<bool>());

  ASSERT_EQ(p.owner.post("/api/v1/me/subscription/cancel").status, 200);
  const auto cancelled = p.summary(p.owner);
  EXPECT_EQ(cancelled["status"], "cancelled");
  EXPECT_EQ(cancelled["plan"]["code"], "pro") << "nothing is taken away";
  EXPECT_FALSE(cancelled["hasPaypalSubscription"].get<bool>());
  EXPECT_EQ(p.owner.post("/api/v1/me/subscription/cancel").status, 409);
  EXPECT_EQ(p.owner.post("/api/v1/me/subscription/cancel", {{"reason", "x"}}).status, 400);

  // No renewal while cancelled: the period end passes without a receipt.
  const auto receiptsBefore = p.receipts(p.owner).size();
  const auto end = cancelled["currentPeriodEnd"].get<std::string>();
  moveClock(p.owner, "owner@example.com", end.substr(0, 10) + "T23:59:00Z");
  EXPECT_EQ(p.receipts(p.owner).size(), receiptsBefore);
  EXPECT_EQ(p.summary(p.owner)["currentPeriodEnd"], end);

  // Reactivated after the period ended: a new period starts now, with its receipt.
  ASSERT_EQ(p.owner.post("/api/v1/me/subscription/reactivate").status, 200);
  const auto again = p.summary(p.owner);
  EXPECT_EQ(again["status"], "active");
  EXPECT_GT(again["currentPeriodStart"].get<std::string>(), end.substr(0, 10));
  const auto receipts = p.receipts(p.owner);
  ASSERT_EQ(receipts.size(), receiptsBefore + 1);
  EXPECT_EQ(receipts[0]["status"], "pending");
  EXPECT_EQ(receipts[0]["periodStart"], again["currentPeriodStart"]);
  EXPECT_EQ(receipts[0]["amount"], 29.9);
  EXPECT_EQ(p.owner.post("/api/v1/me/subscription/reactivate").status, 409);
}

TEST(BillingSubscription, AddOnsRaiseLimitsAtOnceAndProrateInWholeCents) {
  // A long grace: the receipt stays unpaid over the weeks this test moves through.
  BillingPeople p({"--billing-grace-days", "60"});
  // A fresh organisation whose 31-day period is 2030-01-10 10:00 to 2030-02-10 10:00 (UTC).
  setClock(p.owner, "2030-01-10T10:00:00Z");
  Client owner(p.service.baseUrl());
  signUpAndSignIn(p.service, owner, "addons@example.org", "Addons");

  const auto offer = dataOf(owner.get("/api/v1/me/subscription/usage-addons?metric=storage"));
  ASSERT_EQ(offer.size(), 1u);
  EXPECT_EQ(offer[0]["sizeMb"], 5120);
  EXPECT_EQ(offer[0]["priceMonthly"], 2);
  EXPECT_EQ(offer[0]["currency"], "USD");
  EXPECT_EQ(dataOf(owner.get("/api/v1/me/subscription/usage-addons?metric=outbound_email"))[0]["unitCount"], 1000);
  EXPECT_EQ(owner.get("/api/v1/me/subscription/usage-addons?metric=seats").status, 400);
  EXPECT_EQ(owner.get("/api/v1/me/subscription/usage-addons").status, 400);

  for (const Json& units : {Json(2.5), Json(0), Json(101), Json("2"), Json(nullptr), Json(-1)}) {
    const auto r = owner.post("/api/v1/me/subscription/usage-addons", {{"metric", "storage"}, {"units", units}});
    EXPECT_EQ(r.status, 400) << units.dump() << " " << r.body;
  }
  EXPECT_EQ(owner.post("/api/v1/me/subscription/usage-addons", {{"metric", "seats"}, {"units", 1}}).status, 400);

  // Each purchase adds the rest of the period: blocks × price × seconds left ÷ period seconds, half up.
  const struct {
    const char* at;
    const char* metric;
    int units;
    double expected;  // the line's amount
  } purchases[] = {
      {"2030-01-25T22:00:00Z", "storage", 3, 3.0},          // half the period left: 3 × 2.00 ÷ 2
      {"2030-02-10T08:08:24Z", "storage", 1, 0.01},         // 6696 s left: exactly half a cent, up
      {"2030-02-10T08:08:25Z", "outbound_email", 1, 0.0},   // 6695 s left: less than half a cent
  };
  for (const auto& c : purchases) {
    moveClock(owner, "addons@example.org", c.at);
    const auto r = owner.post("/api/v1/me/subscription/usage-addons", {{"metric", c.metric}, {"units", c.units}});
    ASSERT_EQ(r.status, 200) << c.at << " " << r.body;
  }
  const auto s = p.summary(owner);
  EXPECT_EQ(s["storage"]["addonMb"], 4 * 5120);
  EXPECT_EQ(s["storage"]["effectiveMb"], 1024 + 4 * 5120);
  ASSERT_EQ(s["storageAddons"].size(), 1u) << "blocks of one offer are merged";
  EXPECT_EQ(s["storageAddons"][0]["units"], 4);
  EXPECT_EQ(s["storageAddonMonthlyTotal"], 8);
  EXPECT_EQ(s["emailQuota"]["limit"], 1200);
  EXPECT_EQ(s["monthlyTotal"], 9);
  EXPECT_EQ(dataOf(owner.get("/api/v1/me/storage"))["effectiveMb"], 1024 + 4 * 5120) << "the storage quota follows the blocks";

  const auto receipts = p.receipts(owner);
  ASSERT_EQ(receipts.size(), 1u) << "every line lands on the current period's receipt";
  const auto& lines = receipts[0]["lines"];
  ASSERT_EQ(lines.size(), 3u);
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i]["amount"].get<double>(), purchases[i].expected) << i;
  EXPECT_EQ(receipts[0]["amount"].dump(), "3.01");
  EXPECT_EQ(receipts[0]["status"], "pending");
  EXPECT_EQ(receipts[0]["periodStart"].get<std::string>().substr(0, 16), "2030-01-10T10:00");

  // A paid receipt that gets another line is owed again, keeping what was paid.
  moveClock(owner, "addons@example.org", "2030-02-10T09:00:00Z");
  Client ops(p.service.baseUrl());
  signIn(ops, kOperator);
  ops.tenantId = dataOf(owner.get("/api/v1/tenant"))["publicId"];
  ASSERT_EQ(ops.post("/api/v1/me/subscription/invoices/" + receipts[0]["publicId"].get<std::string>() + "/pay").status, 200);
  // An hour left: 100 × 2.00 × 3600 ÷ 2678400 = 0.2688…, 0.27.
  ASSERT_EQ(owner.post("/api/v1/me/subscription/usage-addons", {{"metric", "storage"}, {"units", 100}}).status, 200);
  const auto reopened = p.receipts(owner)[0];
  EXPECT_EQ(reopened["status"], "pending");
  EXPECT_EQ(reopened["paidAmount"].dump(), "3.01");
  EXPECT_EQ(reopened["amount"].dump(), "3.28");
}

TEST(BillingSubscription, AddOnsAreRefusedOnUnlimitedPlansAndWhileNotActive) {
  BillingPeople p;
  payForPlan(p.service, p.owner, "business");
  const auto unlimited = p.owner.post("/api/v1/me/subscription/usage-addons", {{"metric", "storage"}, {"units", 1}});
  EXPECT_EQ(unlimited.status, 409) << unlimited.body;
  EXPECT_EQ(p.owner.post("/api/v1/me/subscription/usage-addons", {{"metric", "outbound_email"}, {"units", 1}}).status, 200);
  ASSERT_EQ(p.owner.post("/api/v1/me/subscription/cancel").status, 200);
  const auto cancelled = p.owner.post("/api/v1/me/subscription/usage-addons", {{"metric", "outbound_email"}, {"units", 1}});
  EXPECT_EQ(cancelled.status, 409);
  EXPECT_EQ(cancelled.json()["errorCode"], "SUBSCRIPTION_NOT_ACTIVE");
}
