// Money in minor units, plan costs, proration, billing periods and the approval page's return
// address: the arithmetic of billing, checked on integers only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings.h"
#include "billing/money.h"
#include "billing/periods.h"
#include "billing/plans.h"
#include "billing/return_url.h"
#include "util/clock.h"
#include "work/schedule.h"

using namespace vorandell;
using namespace vorandell::billing;

TEST(BillingMoney, AmountsAreReadExactlyWithTheCurrencysDecimals) {
  const struct {
    const char* text;
    const char* currency;
    std::optional<std::int64_t> minor;
  } cases[] = {
      {"49.90", "USD", 4990},   {"49.9", "USD", 4990},    {"0.01", "USD", 1},       {"10", "USD", 1000},
      {"10.50", "EUR", 1050},   {"10.500", "EUR", 1050},  {"10.005", "USD", std::nullopt},
      {"1e-7", "USD", std::nullopt}, {"1E2", "USD", std::nullopt}, {"+5", "USD", std::nullopt},
      {".5", "USD", std::nullopt}, {"5.", "USD", std::nullopt}, {" 5", "USD", std::nullopt},
      {"", "USD", std::nullopt}, {"1500", "JPY", 1500},    {"1500.0", "JPY", 1500},  {"15.5", "JPY", std::nullopt},
      {"1.234", "KWD", 1234},   {"1.2345", "KWD", std::nullopt}, {"-3.25", "USD", -325},
      {"999999999999", "USD", 99999999999900}, {"1000000000000", "USD", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseMinor(c.text, c.currency), c.minor) << c.text << " " << c.currency;
}

TEST(BillingMoney, AmountsAreWrittenWithTheCurrencysDecimals) {
  EXPECT_EQ(decimalText(3990, "USD"), "39.90");
  EXPECT_EQ(decimalText(5, "USD"), "0.05");
  EXPECT_EQ(decimalText(1500, "JPY"), "1500");
  EXPECT_EQ(decimalText(1234, "KWD"), "1.234");
  EXPECT_EQ(moneyJson(3990, "USD").dump(), "39.9");
  EXPECT_EQ(moneyJson(1, "USD").dump(), "0.01");
  EXPECT_EQ(moneyJson(1500, "JPY").dump(), "1500");
  EXPECT_EQ(displayMoney(123450, "USD", "en"), "1,234.50 USD");
  EXPECT_EQ(displayMoney(123450, "USD", "es"), "1.234,50 USD");
  EXPECT_EQ(displayMoney(1500000, "JPY", "es"), "1.500.000 JPY");
  EXPECT_TRUE(isCurrencyCode("USD"));
  EXPECT_FALSE(isCurrencyCode("US"));
  EXPECT_FALSE(isCurrencyCode("U$D"));
  EXPECT_FALSE(isCurrencyCode("usd"));
  EXPECT_FALSE(isCurrencyCode("XYZ"));
}

TEST(BillingMoney, ProrationRoundsHalfUpOnIntegers) {
  const struct {
    std::int64_t amount, remaining, period, expected;
  } cases[] = {
      {600, 1339200, 2678400, 300},  // 3 blocks of 2.00, half a period left: 3.00
      {200, 6696, 2678400, 1},       // exactly half a cent rounds up
      {200, 6695, 2678400, 0},       // just under half a cent rounds down
      {200, 0, 2678400, 0},
      {200, 2678400, 2678400, 200},
      {999, 1, 3, 333},
      {1000, 1, 3, 333},
      {1001, 1, 2, 501},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mulDivHalfUp(c.amount, c.remaining, c.period), c.expected) << c.amount << " × " << c.remaining << " ÷ " << c.period;
  }
  // Products past 64 bits still come out right.
  EXPECT_EQ(mulDivHalfUp(100000000000000, 2678400, 2678400), 100000000000000);
}

TEST(BillingMoney, EstimatedCostCountsOnlySeatsBeyondTheIncludedUsers) {
  const Plan twenty{.code = "t", .name = "T", .priceMinor = 2000, .includedUsers = 1, .perUserMinor = 500};
  const struct {
    std::int64_t seats, cost;
  } cases[] = {{0, 2000}, {1, 2000}, {2, 2500}, {3, 3000}, {10, 6500}};
  for (const auto& c : cases) EXPECT_EQ(estimatedCost(twenty, c.seats), c.cost) << c.seats;
  // 35.74 + 4 × 1.04 is exactly 39.90: an equal cost, never more (as floating point would say).
  const Plan a{.code = "a", .name = "A", .priceMinor = 3574, .includedUsers = 0, .perUserMinor = 104};
  const Plan b{.code = "b", .name = "B", .priceMinor = 3990, .includedUsers = 4, .perUserMinor = 999};
  EXPECT_EQ(estimatedCost(a, 4), estimatedCost(b, 4));
}

TEST(BillingPlans, CataloguesAreSortedByPriceThenCodeAndCheckedAtStart) {
  const auto builtIn = Catalogue::builtIn(1024);
  std::vector<std::string> codes;
  for (const auto& p : builtIn.plans()) codes.push_back(p.code);
  EXPECT_EQ(codes, (std::vector<std::string>{"free", "starter", "pro", "business"}));
  EXPECT_EQ(builtIn.defaultPlan().code, "free");
  EXPECT_EQ(builtIn.find("free")->limits.storageMb, 1024);

  const auto file = Catalogue::fromJson(nlohmann::json::parse(R"({"plans": [
      {"code": "zeta", "name": "Zeta", "currency": "JPY", "priceMonthly": 1500, "includedUsers": 2, "pricePerUserMonthly": "250",
       "limits": {"storageMb": 100, "maxGroups": 1, "reminders": -1, "inboundEmailsPerMonth": 0, "outboundEmailsPerMonth": 5}},
      {"code": "alpha", "name": "Alpha", "priceMonthly": "15.00", "includedUsers": 1,
       "limits": {"storageMb": 100, "maxGroups": 1, "reminders": 1, "inboundEmailsPerMonth": 0, "outboundEmailsPerMonth": 5}},
      {"code": "beta", "name": "Beta", "priceMonthly": 15, "includedUsers": 1,
       "limits": {"storageMb": 100, "maxGroups": 1, "reminders": 1, "inboundEmailsPerMonth": 0, "outboundEmailsPerMonth": 5}},
      {"code": "gratis", "name": "Gratis", "isFreemium": true, "priceMonthly": 0, "includedUsers": 1,
       "limits": {"storageMb": 10, "maxGroups": 1, "reminders": 1, "inboundEmailsPerMonth": 0, "outboundEmailsPerMonth": 0}}]})"));
  codes.clear();
  for (const auto& p : file.plans()) codes.push_back(p.code);
  EXPECT_EQ(codes, (std::vector<std::string>{"gratis", "alpha", "beta", "zeta"}));
  EXPECT_EQ(file.defaultPlan().code, "gratis");
  EXPECT_EQ(file.find("zeta")->perUserMinor, 250);
  EXPECT_EQ(file.find("zeta")->storageBlockMinor, 2);  // 2 yen: defaults are whole units of the currency
  EXPECT_EQ(planJson(*file.find("alpha"))["priceMonthly"].dump(), "15.0");

  const char* broken[] = {
      R"([])",
      R"([{"code": "x", "name": "X", "currency": "JPY", "priceMonthly": "15.5", "includedUsers": 1, "limits": {"storageMb": 1, "maxGroups": 1, "reminders": 1, "inboundEmailsPerMonth": 1, "outboundEmailsPerMonth": 1}}])",
      R"([{"code": "x", "name": "X", "currency": "XXQ", "priceMonthly": "1", "includedUsers": 1, "limits": {"storageMb": 1, "maxGroups": 1, "reminders": 1, "inboundEmailsPerMonth": 1, "outboundEmailsPerMonth": 1}}])",
      R"([{"code": "x", "name": "X", "priceMonthly": "1", "includedUsers": 1, "limits": {"storageMb": 1}}])",
      R"([{"code": "x", "name": "X", "isFreemium": true, "priceMonthly": "1", "includedUsers": 1, "limits": {"storageMb": 1, "maxGroups": 1, "reminders": 1, "inboundEmailsPerMonth": 1, "outboundEmailsPerMonth": 1}}])",
      R"({"defaultPlan": "nope", "plans": [{"code": "x", "name": "X", "priceMonthly": "1", "includedUsers": 1, "limits": {"storageMb": 1, "maxGroups": 1, "reminders": 1, "inboundEmailsPerMonth": 1, "outboundEmailsPerMonth": 1}}]})",
  };
  for (const char* text : broken) EXPECT_THROW(Catalogue::fromJson(nlohmann::json::parse(text)), std::invalid_argument) << text;
}

TEST(BillingPeriods, MonthsAreAddedOnTheWallClockWithTheAnchorDayClamped) {
  const auto at = [](const char* iso) { return *work::parseInstant(iso); };
  // The 31st at 10:00 UTC: February clamps to the 28th (29th in a leap year), March returns to the 31st.
  const auto jan31 = at("2030-01-31T10:00:00Z");
  const auto anchor = anchorAt(jan31, "UTC");
  EXPECT_EQ(anchor.day, 31);
  EXPECT_EQ(anchor.time, "10:00:00");
  const auto feb = addMonths(jan31, anchor, "UTC");
  EXPECT_EQ(util::isoFromSeconds(feb), "2030-02-28T10:00:00Z");
  EXPECT_EQ(util::isoFromSeconds(addMonths(feb, anchor, "UTC")), "2030-03-31T10:00:00Z");
  EXPECT_EQ(util::isoFromSeconds(addMonths(at("2032-01-31T10:00:00Z"), anchor, "UTC")), "2032-02-29T10:00:00Z");
  EXPECT_EQ(util::isoFromSeconds(addMonths(at("2030-12-31T10:00:00Z"), anchor, "UTC")), "2031-01-31T10:00:00Z");
  EXPECT_EQ(util::isoFromSeconds(addMonths(jan31, anchor, "UTC", -2)), "2029-11-30T10:00:00Z");
  EXPECT_EQ(util::isoFromSeconds(addMonths(jan31, anchor, "UTC", -13)), "2028-12-31T10:00:00Z");

  // 10:00 in Madrid stays 10:00 across the change to summer time: 09:00 UTC in March, 08:00 in April.
  const auto madrid = at("2030-03-15T09:00:00Z");
  const auto local = anchorAt(madrid, "Europe/Madrid");
  EXPECT_EQ(local.time, "10:00:00");
  EXPECT_EQ(util::isoFromSeconds(addMonths(madrid, local, "Europe/Madrid")), "2030-04-15T08:00:00Z");
  EXPECT_EQ(localDate(at("2030-03-31T23:30:00Z"), "Europe/Madrid"), "2030-04-01");
  EXPECT_EQ(zoneOrUtc("Not/AZone"), "UTC");
}

TEST(BillingReturnUrl, OnlyTheClientOrTheServiceItselfMayBeReturnedTo) {
  const std::vector<std::string> allowed = {"http://localhost:5273", "http://127.0.0.1:8787"};
  const struct {
    const char* url;
    bool ok;
  } cases[] = {
      {"http://localhost:5273/settings?section=subscription", true},
      {"HTTP://LOCALHOST:5273/x", true},
      {"http://127.0.0.1:8787/", true},
      {"http://localhost:5273", true},
      {"https://localhost:5273/", false},
      {"https://evil.example/settings", false},
      {"//evil.example/", false},
      {"/settings", false},
      {"javascript:alert(1)", false},
      {"http://localhost:5273@evil.example/", false},
      {"http://evil.example\\@localhost:5273/", false},
      {"http://localhost:5273.evil.example/", false},
      {"http://localhost:5273 /x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isAllowedReturnUrl(c.url, allowed), c.ok) << c.url;
  EXPECT_EQ(withQuery("http://a/b", "token=X"), "http://a/b?token=X");
  EXPECT_EQ(withQuery("http://a/b?section=s", "token=X"), "http://a/b?section=s&token=X");
  EXPECT_EQ(withQuery("http://a/b?section=s#top", "token=X"), "http://a/b?section=s&token=X#top");
}

TEST(BillingSettings, BillingSettingsComeFromFlagsAndEnvironment) {
  std::vector<const char*> args = {"vorandell-service", "--super-admins", " Ops@Example.com , ,b@example.org", "--billing-grace-days", "3"};
  const auto s = app::parseSettings(static_cast<int>(args.size()), args.data(), [](const std::string& name) {
    return name == "VORANDELL_PLANS_FILE" ? std::optional<std::string>("/etc/plans.json") : std::nullopt;
  });
  EXPECT_EQ(s.superAdmins, (std::vector<std::string>{"ops@example.com", "b@example.org"}));
  EXPECT_EQ(s.billingGraceDays, 3);
  EXPECT_EQ(s.plansFile, std::filesystem::path("/etc/plans.json"));
  args = {"vorandell-service", "--billing-grace-days", "-1"};
  EXPECT_THROW(app::parseSettings(static_cast<int>(args.size()), args.data(), [](const std::string&) { return std::nullopt; }),
               std::invalid_argument);
}
