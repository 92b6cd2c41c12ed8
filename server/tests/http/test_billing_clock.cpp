// Billing on the settable clock: periods roll over at month ends (the anchor day clamped), a
// restart neither repeats nor skips a period, unpaid receipts turn the organisation past due after
// the grace, and outbound mail stops at the allowance and while past due.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "http/billing_support.h"
#include "http/clocked_service.h"
#include "util/clock.h"

using namespace vorandell::testing;

namespace {

std::vector<std::string> periodsOf(const Json& receipts) {
  std::vector<std::string> out;
  // To the minute: the first period starts at the moment of sign-up, which may be a second late.
  for (const auto& r : receipts) {
    out.push_back(r["periodStart"].get<std::string>().substr(0, 16) + " " + r["periodEnd"].get<std::string>().substr(0, 16));
  }
  std::sort(out.begin(), out.end());
  return out;
}

Json receiptsOf(Client& c) {
  const auto r = c.get("/api/v1/me/subscription/invoices?pageSize=100");
  EXPECT_EQ(r.status, 200) << r.body;
  return dataOf(r)["items"];
}

int mailsTo(Service& service, const std::string& kind, const std::string& to) {
  int n = 0;
  for (const auto& mail : service.outbox()) n += mail["kind"] == kind && mail["to"] == to ? 1 : 0;
  return n;
}

}  // namespace

TEST(BillingClock, PeriodsRollOverAtMonthEndsAndRestartsNeitherRepeatNorSkipThem) {
  const std::string email = "clock@example.org";
  ClockedService cs("vorandell-billing-clock", email, {"--super-admins", kOperator});
  cs.setClock("2030-01-31T10:00:00Z");
  signUpAndSignIn(*cs.service, *cs.owner, email, "Clock Co");
  {
    Client ops(cs.service->baseUrl());
    signUpAndSignIn(*cs.service, ops, kOperator, "Operations");
  }
  const std::string tenant = dataOf(cs.owner->get("/api/v1/tenant"))["publicId"];
  // The super administrator marks a receipt paid (signed in afresh: the service may have restarted).
  const auto pay = [&](const Json& receipt) {
    Client ops(cs.service->baseUrl());
    signIn(ops, kOperator);
    ops.tenantId = tenant;
    const auto r = ops.post("/api/v1/me/subscription/invoices/" + receipt["publicId"].get<std::string>() + "/pay");
    EXPECT_EQ(r.status, 200) << r.body;
  };
  // A storage block costs 2.00 a month, so every period of the free plan has a receipt.
  ASSERT_EQ(cs.owner->post("/api/v1/me/subscription/usage-addons", {{"metric", "storage"}, {"units", 1}}).status, 200);
  auto receipts = receiptsOf(*cs.owner);
  ASSERT_EQ(receipts.size(), 1u);
  EXPECT_EQ(receipts[0]["amount"], 2);
  EXPECT_EQ(receipts[0]["periodEnd"], "2030-02-28T10:00:00Z") << "January 31st plus a month is February 28th";
  pay(receipts[0]);

  cs.setClock("2030-02-28T10:00:05Z");
  signIn(*cs.owner, email);
  auto s = dataOf(cs.owner->get("/api/v1/me/subscription"));
  EXPECT_EQ(s["currentPeriodStart"], "2030-02-28T10:00:00Z");
  EXPECT_EQ(s["currentPeriodEnd"], "2030-03-31T10:00:00Z") << "and back to the 31st";
  EXPECT_TRUE(s["emailQuota"]["resetPending"].get<bool>()) << "the renewal is not paid yet";
  EXPECT_EQ(receiptsOf(*cs.owner).size(), 2u);

  cs.restart("2030-02-28T12:00:00Z");
  EXPECT_EQ(receiptsOf(*cs.owner).size(), 2u) << "a restart does not issue the period again";
  EXPECT_EQ(dataOf(cs.owner->get("/api/v1/me/subscription"))["status"], "active") << "within the grace";

  // The service is down while March 31st passes; it issues that period once when it is back.
  cs.restart("2030-04-01T00:00:00Z");
  receipts = receiptsOf(*cs.owner);
  EXPECT_EQ(periodsOf(receipts), (std::vector<std::string>{"2030-01-31T10:00 2030-02-28T10:00", "2030-02-28T10:00 2030-03-31T10:00",
                                                           "2030-03-31T10:00 2030-04-30T10:00"}));
  s = dataOf(cs.owner->get("/api/v1/me/subscription"));
  EXPECT_EQ(s["status"], "past_due") << "the first receipt was due a week after it was issued";
  cs.restart("2030-04-01T00:00:00Z");
  EXPECT_EQ(receiptsOf(*cs.owner).size(), 3u);

  // Two period ends pass at once: both periods are issued, in order.
  cs.setClock("2030-06-01T00:00:00Z");
  signIn(*cs.owner, email);
  receipts = receiptsOf(*cs.owner);
  ASSERT_EQ(receipts.size(), 5u);
  EXPECT_EQ(receipts[0]["periodStart"], "2030-05-31T10:00:00Z");
  EXPECT_EQ(receipts[1]["periodStart"], "2030-04-30T10:00:00Z");
  EXPECT_EQ(receipts[0]["number"], "INV-0005");

  // Everything paid: no longer past due, and the e-mail usage resets.
  for (const auto& r : receipts) {
    if (r["status"] == "pending") pay(r);
  }
  s = dataOf(cs.owner->get("/api/v1/me/subscription"));
  EXPECT_EQ(s["status"], "active");
  EXPECT_FALSE(s["emailQuota"]["resetPending"].get<bool>());
}

TEST(BillingClock, OutboundMailStopsAtTheAllowanceAndWhilePastDueButSecurityMailGoesOut) {
  const auto file = std::filesystem::temp_directory_path() / ("vorandell-quota-plans-" + std::to_string(::getpid()) + ".json");
  std::ofstream(file) << R"({"plans": [
    {"code": "free", "name": "Free", "isFreemium": true, "priceMonthly": 0, "includedUsers": 5,
     "limits": {"storageMb": 100, "maxGroups": 3, "reminders": 10, "inboundEmailsPerMonth": 0, "outboundEmailsPerMonth": 2},
     "emailBlockPriceMonthly": "1.00"}]})";
  BillingPeople p({"--plans-file", file.string()});
  std::filesystem::remove(file);
  const auto member = listedUser(p.owner, "member@example.com")["publicId"].get<std::string>();
  const std::string to = "member@example.com";
  for (const char* title : {"One", "Two", "Three"}) create(p.owner, "/api/v1/tasks", taskBody(title, {{"assigneeId", member}}));
  EXPECT_EQ(mailsTo(p.service, "alert", to), 2) << "the third alert is over the allowance of 2";
  EXPECT_NE(p.service.log().find("mail: blocked 1 alert mail(s)"), std::string::npos);
  auto quota = p.summary(p.owner)["emailQuota"];
  EXPECT_EQ(quota["used"].get<int>() + quota["reserved"].get<int>(), 2);
  EXPECT_EQ(quota["limit"], 2);
  EXPECT_EQ(quota["percent"], 100);

  // Security mail is never counted nor blocked.
  ASSERT_EQ(p.member.post("/api/v1/auth/magic-link/request", {{"email", to}}).status / 100, 2);
  EXPECT_EQ(mailsTo(p.service, "magic_link", to), 1);

  // A block of 1000 more, left unpaid past the grace: past due, and nothing goes out.
  ASSERT_EQ(p.owner.post("/api/v1/me/subscription/usage-addons", {{"metric", "outbound_email"}, {"units", 1}}).status, 200);
  create(p.owner, "/api/v1/tasks", taskBody("Four", {{"assigneeId", member}}));
  EXPECT_EQ(mailsTo(p.service, "alert", to), 3) << "the block raised the allowance at once";
  moveClock(p.owner, "owner@example.com", vorandell::util::isoFromSeconds(vorandell::util::nowSeconds() + 8 * 86400));
  EXPECT_EQ(p.summary(p.owner)["status"], "past_due");
  create(p.owner, "/api/v1/tasks", taskBody("Five", {{"assigneeId", member}}));
  EXPECT_EQ(mailsTo(p.service, "alert", to), 3);
  EXPECT_NE(p.service.log().find("payment is past due"), std::string::npos);
  const auto refused = p.owner.post("/api/v1/me/subscription/usage-addons", {{"metric", "outbound_email"}, {"units", 1}});
  EXPECT_EQ(refused.status, 409);

  // Settled: mail flows again.
  moveClock(p.ops, kOperator, vorandell::util::isoFromSeconds(vorandell::util::nowSeconds()));
  const auto pending = p.receipts(p.ops)[0]["publicId"].get<std::string>();
  ASSERT_EQ(p.ops.post("/api/v1/me/subscription/invoices/" + pending + "/pay").status, 200);
  EXPECT_EQ(p.summary(p.owner)["status"], "active");
  create(p.owner, "/api/v1/tasks", taskBody("Six", {{"assigneeId", member}}));
  EXPECT_EQ(mailsTo(p.service, "alert", to), 4);
}
