#pragma once
// An organisation's subscription: its plan, status and period, the blocks it bought, the seats and
// usage it is billed for, and its standing (past due, e-mail reset waiting for a payment).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "billing/billing.h"
#include "billing/periods.h"
#include "store/db.h"

namespace vorandell::billing {

struct Subscription {
  std::int64_t tenantId = 0;
  std::string planCode;
  std::string status;  // active, past_due, cancelled
  std::int64_t periodStart = 0;
  std::int64_t periodEnd = 0;
  Anchor anchor;
  std::optional<std::string> providerSubscriptionId;
  std::optional<std::int64_t> paymentsSyncedAt;
  std::int64_t emailUsed = 0;
  std::int64_t emailReserved = 0;
  bool emailResetPending = false;
};

struct Addon {
  std::int64_t id = 0;
  std::string publicId;
  std::string metric;  // storage, outbound_email
  std::int64_t units = 0;
  std::int64_t unitSize = 0;  // MB or e-mails per block
  std::int64_t unitPriceMinor = 0;
  std::string currency;
  std::int64_t monthlyMinor() const { return units * unitPriceMinor; }
};

struct Organisation {
  std::string name;
  std::string zone;      // a known IANA name (UTC when the stored one is not)
  std::string language;  // es or en
};
Organisation organisationOf(store::Connection& db, std::int64_t tenantId);

// Creates the subscription on the default plan, its first period starting now, unless one exists.
void ensureSubscription(store::Connection& db, const Billing& billing, std::int64_t tenantId);
// The subscription (created on the default plan when missing).
Subscription loadSubscription(store::Connection& db, const Billing& billing, std::int64_t tenantId);

// Active users, super administrators excluded.
std::int64_t seatsOf(store::Connection& db, std::int64_t tenantId);
std::vector<Addon> addonsOf(store::Connection& db, std::int64_t tenantId);
std::int64_t addonUnits(const std::vector<Addon>& addons, const std::string& metric);
std::int64_t addonAmount(const std::vector<Addon>& addons, const std::string& metric);  // units × size
std::int64_t addonMonthlyMinor(const std::vector<Addon>& addons, const std::string& metric);

// Plan price, extra seats and add-ons, in the plan's currency.
std::int64_t monthlyTotal(const Plan& plan, std::int64_t seats, const std::vector<Addon>& addons);

struct StorageFigures {
  std::int64_t baseMb = 0;  // negative: unlimited
  std::int64_t addonMb = 0;
  std::int64_t effectiveMb() const { return baseMb < 0 ? -1 : baseMb + addonMb; }
};
StorageFigures storageOf(const Plan& plan, const std::vector<Addon>& addons);
// Outbound e-mails per period; negative: unlimited.
std::int64_t outboundLimitOf(const Plan& plan, const std::vector<Addon>& addons);

// {used, reserved, limit, percent, resetAt, resetPending}; null for an unlimited plan unless
// `alwaysObject` (then the limit reads -1).
nlohmann::json emailQuotaJson(const Subscription& s, std::int64_t limit, bool alwaysObject);

// The summary of GET /me/subscription.
nlohmann::json summaryJson(store::Connection& db, const Billing& billing, std::int64_t tenantId);

// After any change to receipts or at a scheduler round: an organisation with no receipt overdue
// leaves past_due, one with an overdue receipt enters it; once nothing is owed a waiting e-mail
// reset happens.
void refreshStanding(store::Connection& db, std::int64_t tenantId, std::int64_t now);

// Whether a receipt with a balance is still pending.
bool owesMoney(store::Connection& db, std::int64_t tenantId);

// Storage bytes of attachments; spaces; open reminders.
std::int64_t storageBytesOf(store::Connection& db, std::int64_t tenantId);
std::int64_t spacesOf(store::Connection& db, std::int64_t tenantId);

}  // namespace vorandell::billing
