// Payment receipts: recording payments (validation, idempotency, applying to a period's receipt),
// marking paid, numbering under concurrent writers, paging, isolation and the PDF document.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <thread>

#include "billing/money.h"
#include "billing/periods.h"
#include "http/billing_support.h"
#include "support/pdf_text.h"
#include "util/clock.h"
#include "work/schedule.h"

using namespace vorandell::testing;

namespace {

HttpResponse record(Client& ops, const Json& body, const std::string& key = "") {
  std::vector<std::string> headers = {"Content-Type: application/json"};
  if (!key.empty()) headers.push_back("Idempotency-Key: " + key);
  return ops.send("POST", "/api/v1/me/subscription/invoices", body.dump(), headers);
}

// The body with `amount` spelt exactly as given.
HttpResponse recordRaw(Client& ops, const std::string& amountText, const std::string& currency) {
  return ops.send("POST", "/api/v1/me/subscription/invoices",
                  R"({"amount": )" + amountText + R"(, "currency": ")" + currency + R"("})", {"Content-Type: application/json"});
}


}  // namespace

TEST(BillingReceipts, RecordedPaymentsAreCheckedExactly) {
  BillingPeople p;
  const struct {
    const char* amount;
    const char* currency;
    const char* field;
  } refused[] = {
      {"10.005", "USD", "amount"}, {"1e-7", "USD", "amount"}, {"1E2", "USD", "amount"}, {"\"10\"", "USD", "amount"},
      {"0", "USD", "amount"},      {"-5", "USD", "amount"},   {"0.00", "USD", "amount"}, {"10.5", "JPY", "amount"},
      {"10", "US", "currency"},    {"10", "U$D", "currency"}, {"10", "XYZ", "currency"}, {"10", "USDT", "currency"},
  };
  for (const auto& c : refused) {
    const auto r = recordRaw(p.ops, c.amount, c.currency);
    EXPECT_EQ(r.status, 400) << c.amount << " " << c.currency << " " << r.body;
    EXPECT_TRUE(r.json()["details"].contains(c.field)) << c.amount << " " << c.currency << " " << r.body;
  }
  const Json bodies[] = {
      {{"amount", 10}, {"currency", "USD"}, {"periodStart", "2030-02-01"}, {"periodEnd", "2030-01-31"}},
      {{"amount", 10}, {"currency", "USD"}, {"note", std::string(256, 'n')}},
      {{"amount", 10}, {"currency", "USD"}, {"periodStart", "2030-02-30"}},
      {{"amount", 10}, {"currency", "USD"}, {"extra", true}},
      {{"currency", "USD"}},
  };
  for (const auto& body : bodies) EXPECT_EQ(record(p.ops, body).status, 400) << body.dump();
  EXPECT_TRUE(p.receipts(p.owner).empty()) << "nothing refused was recorded";

  const auto yen = recordRaw(p.ops, "1500", "JPY");
  ASSERT_EQ(yen.status, 201) << yen.body;
  EXPECT_EQ(dataOf(yen)["amount"].dump(), "1500");
  const auto dollars = record(p.ops, {{"amount", 12.5}, {"currency", " usd "}, {"note", std::string(255, 'n')}});
  ASSERT_EQ(dollars.status, 201) << dollars.body;
  const auto receipt = dataOf(dollars);
  EXPECT_EQ(receipt["number"], "INV-0002");
  EXPECT_EQ(receipt["currency"], "USD");
  EXPECT_EQ(receipt["status"], "paid");
  EXPECT_EQ(receipt["paidAmount"].dump(), "12.5");
  EXPECT_TRUE(receipt["planName"].is_null());
  EXPECT_EQ(receipt["note"].get<std::string>().size(), 255u);
}

TEST(BillingReceipts, ARepeatedIdempotencyKeyAnswersTheFirstReceipt) {
  BillingPeople p;
  const Json body = {{"amount", 20}, {"currency", "USD"}, {"note", "Wire transfer"}};
  const auto first = record(p.ops, body, "key-1");
  ASSERT_EQ(first.status, 201);
  const auto repeat = record(p.ops, body, "key-1");
  EXPECT_EQ(repeat.status, 200);
  EXPECT_EQ(dataOf(repeat)["publicId"], dataOf(first)["publicId"]);
  EXPECT_EQ(p.receipts(p.owner).size(), 1u);
  EXPECT_NE(dataOf(record(p.ops, body, "key-2"))["publicId"], dataOf(first)["publicId"]);
  EXPECT_EQ(dataOf(record(p.ops, body))["number"], "INV-0003") << "without a key every request records";
  EXPECT_EQ(record(p.ops, body, std::string(201, 'k')).status, 400);

  // A day later the key is free again.
  const auto tomorrow = vorandell::util::isoFromSeconds(vorandell::util::nowSeconds() + 25 * 3600);
  moveClock(p.ops, kOperator, tomorrow);
  EXPECT_EQ(dataOf(record(p.ops, body, "key-1"))["number"], "INV-0004");
}

TEST(BillingReceipts, NumbersStayDistinctUnderConcurrentWriters) {
  BillingPeople p;
  constexpr int kWriters = 8, kEach = 5;
  std::vector<std::unique_ptr<Client>> clients;
  for (int i = 0; i < kWriters; ++i) {
    clients.push_back(std::make_unique<Client>(p.service.baseUrl()));
    signIn(*clients.back(), kOperator);
    clients.back()->tenantId = p.ownerSession.tenantPublicId;
  }
  std::vector<std::vector<std::string>> numbers(kWriters);
  std::vector<std::thread> writers;
  for (int i = 0; i < kWriters; ++i) {
    writers.emplace_back([&, i] {
      for (int k = 0; k < kEach; ++k) {
        const auto r = record(*clients[i], {{"amount", 1}, {"currency", "USD"}}, "w" + std::to_string(i) + "-" + std::to_string(k));
        if (r.status == 201) numbers[i].push_back(dataOf(r)["number"]);
      }
    });
  }
  for (auto& w : writers) w.join();
  std::set<std::string> distinct;
  for (const auto& list : numbers) distinct.insert(list.begin(), list.end());
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kWriters * kEach));
  EXPECT_EQ(*distinct.begin(), "INV-0001");
  EXPECT_EQ(*distinct.rbegin(), "INV-0040");
}

TEST(BillingReceipts, APaymentForAPendingPeriodSettlesThatReceipt) {
  BillingPeople p;
  // A storage block bought on the free plan leaves the period's receipt pending.
  ASSERT_EQ(p.owner.post("/api/v1/me/subscription/usage-addons", {{"metric", "storage"}, {"units", 100}}).status, 200);
  const auto pending = p.receipts(p.owner)[0];
  ASSERT_EQ(pending["status"], "pending");
  const auto amount = pending["amount"].get<double>();
  ASSERT_GT(amount, 1.0);
  // The period's dates as the organisation reads them (Europe/Madrid).
  const auto period = [&](const char* name) {
    const auto instant = *vorandell::work::parseInstant(pending[name].get<std::string>());
    return vorandell::billing::localDate(instant, "Europe/Madrid");
  };
  const Json part = {{"amount", 1}, {"currency", "USD"}, {"periodStart", period("periodStart")}, {"periodEnd", period("periodEnd")}};
  const auto partial = record(p.ops, part);
  ASSERT_EQ(partial.status, 200) << partial.body;
  EXPECT_EQ(dataOf(partial)["publicId"], pending["publicId"]);
  EXPECT_EQ(dataOf(partial)["paidAmount"], 1);
  EXPECT_EQ(dataOf(partial)["status"], "pending");

  Json tooMuch = part;
  tooMuch["amount"] = amount;  // more than the balance left
  const auto refused = record(p.ops, tooMuch);
  EXPECT_EQ(refused.status, 409) << refused.body;
  EXPECT_EQ(refused.json()["errorCode"], "PAYMENT_EXCEEDS_BALANCE");

  Json rest = part;
  rest["amount"] = Json::parse(vorandell::billing::decimalText(
      static_cast<std::int64_t>(std::llround(amount * 100)) - 100, "USD"));
  const auto settled = record(p.ops, rest);
  ASSERT_EQ(settled.status, 200) << settled.body;
  EXPECT_EQ(dataOf(settled)["status"], "paid");
  EXPECT_EQ(dataOf(settled)["paidAmount"], dataOf(settled)["amount"]);
  EXPECT_EQ(p.receipts(p.owner).size(), 1u) << "no second receipt for the same money";
}

TEST(BillingReceipts, MarkingPaidIsForSuperAdministratorsAndRepeatsAnswerTheSame) {
  BillingPeople p;
  ASSERT_EQ(p.owner.post("/api/v1/me/subscription/usage-addons", {{"metric", "storage"}, {"units", 50}}).status, 200);
  const auto id = p.receipts(p.owner)[0]["publicId"].get<std::string>();
  const auto path = "/api/v1/me/subscription/invoices/" + id + "/pay";
  EXPECT_EQ(p.owner.post(path).status, 403);
  const auto paid = p.ops.post(path);
  ASSERT_EQ(paid.status, 200) << paid.body;
  EXPECT_EQ(dataOf(paid)["status"], "paid");
  EXPECT_EQ(dataOf(paid)["paidAmount"], dataOf(paid)["amount"]);
  const auto again = p.ops.post(path);
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(dataOf(again), dataOf(paid));
  EXPECT_EQ(p.ops.post("/api/v1/me/subscription/invoices/nope/pay").status, 404);
}

TEST(BillingReceipts, HistoryPagesNewestFirstAndAnotherOrganisationsIdsAreNotFound) {
  BillingPeople p;
  for (int i = 1; i <= 3; ++i) ASSERT_EQ(record(p.ops, {{"amount", i}, {"currency", "USD"}}).status, 201);
  const auto page = dataOf(p.admin.get("/api/v1/me/subscription/invoices?page=2&pageSize=2"));
  EXPECT_EQ(page["total"], 3);
  EXPECT_EQ(page["page"], 2);
  EXPECT_EQ(page["pageSize"], 2);
  ASSERT_EQ(page["items"].size(), 1u);
  EXPECT_EQ(page["items"][0]["number"], "INV-0001");
  EXPECT_EQ(dataOf(p.admin.get("/api/v1/me/subscription/invoices"))["items"][0]["number"], "INV-0003");
  for (const char* query : {"page=0", "pageSize=0", "pageSize=101", "page=x", "page=1.5"}) {
    EXPECT_EQ(p.admin.get(std::string("/api/v1/me/subscription/invoices?") + query).status, 400) << query;
  }
  const auto id = page["items"][0]["publicId"].get<std::string>();
  const auto base = "/api/v1/me/subscription/invoices/" + id;
  EXPECT_EQ(p.owner.get(base).status, 200);
  EXPECT_EQ(p.stranger.get(base).status, 404);
  EXPECT_EQ(p.stranger.get(base + "/pdf").status, 404);
  Client opsAtHome(p.service.baseUrl());
  signIn(opsAtHome, kOperator);
  EXPECT_EQ(opsAtHome.post(base + "/pay").status, 404) << "a super administrator in another organisation";
  EXPECT_EQ(p.stranger.get("/api/v1/me/subscription/invoices").json()["data"]["total"], 0);
}

TEST(BillingReceipts, TheDocumentIsAStablePdfInTheOrganisationsLanguage) {
  BillingPeople p;
  Client owner(p.service.baseUrl());
  signUpAndSignIn(p.service, owner, "lodz@example.org", "Łódź Żółć Consulting");
  Client ops(p.service.baseUrl());
  signIn(ops, kOperator);
  ops.tenantId = dataOf(owner.get("/api/v1/tenant"))["publicId"];
  const auto recorded = record(ops, {{"amount", 1234.5}, {"currency", "USD"}, {"note", "Transferencia"}});
  ASSERT_EQ(recorded.status, 201);
  const auto path = "/api/v1/me/subscription/invoices/" + dataOf(recorded)["publicId"].get<std::string>() + "/pdf";

  const auto first = owner.get(path, {"Accept: application/json"});
  ASSERT_EQ(first.status, 200) << first.body.substr(0, 200);
  EXPECT_EQ(first.header("content-type"), "application/pdf");
  EXPECT_EQ(first.header("content-disposition"), "inline; filename=\"TXN-0001.pdf\"");
  EXPECT_EQ(first.header("cache-control"), "no-store");
  EXPECT_EQ(first.body.rfind("%PDF-", 0), 0u);
  EXPECT_EQ(owner.get(path, {"Accept: text/html"}).status, 200);
  EXPECT_EQ(owner.get(path).body, first.body) << "the same receipt gives the same bytes";

  const auto text = pdfText(first.body);
  for (const char* expected : {"Łódź Żółć Consulting", "INV-0001", "TXN-0001", "1.234,50 USD", "Comprobante de pago", "Pagado",
                               "Transferencia"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  // In English once the organisation reads English.
  ASSERT_EQ(owner.patch("/api/v1/tenant", {{"language", "en"}}).status, 200);
  const auto english = pdfText(owner.get(path).body);
  EXPECT_NE(english.find("Payment receipt"), std::string::npos) << english;
  EXPECT_NE(english.find("1,234.50 USD"), std::string::npos) << english;
}
