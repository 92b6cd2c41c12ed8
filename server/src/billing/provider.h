#pragma once
// The payment provider double: an in-process stand-in for the hosted payment service, with its
// orders (CREATED → APPROVED → COMPLETED, or VOIDED), its approval page, captures, subscriptions
// that renew with a charge, and a list of transactions by time. Its records use the provider's own
// shapes (decimal strings for amounts) and live in the sandbox_* tables. Handlers call it directly,
// never over HTTP: a request that waits on another request of the same service can starve the
// worker pool.
//
// Test controls (only reachable with --test-clock) arm one-shot failures: the next renewal charge
// declines, the next capture declines, the next subscription cancel or revision fails.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "store/db.h"

namespace vorandell::billing {

// An unapproved order lapses after three hours.
inline constexpr std::int64_t kOrderLifetimeSeconds = 3 * 3600;
// A declined renewal charge is tried again once, this long after.
inline constexpr std::int64_t kChargeRetrySeconds = 24 * 3600;

struct ProviderOrder {
  std::string id;
  std::string customId;
  std::string description;
  std::string currency;
  std::string value;  // decimal string, "49.90"
  std::string returnUrl;
  std::string status;  // CREATED, APPROVED, COMPLETED, VOIDED
  std::optional<std::string> payerId;
  std::optional<std::string> captureId;
  std::int64_t createdAt = 0;
  std::int64_t expiresAt = 0;
  bool expired(std::int64_t now) const { return status == "CREATED" && now >= expiresAt; }
};

// The provider's answer to a capture: 201 with the order, or 422 with {name, details: [{issue}]}.
struct CaptureResult {
  int status = 201;
  nlohmann::json body;
  std::string issue() const;  // ORDER_NOT_APPROVED, ORDER_ALREADY_CAPTURED, INSTRUMENT_DECLINED; empty on success
};

struct ProviderTransaction {
  std::string id;
  std::string status;  // COMPLETED, DECLINED
  std::string currency;
  std::string value;
  std::int64_t time = 0;
};

enum class Control { FailNextCharge, DeclineNextCapture, FailNextCancel };

class SandboxProvider {
 public:
  explicit SandboxProvider(std::string publicUrl) : publicUrl_(std::move(publicUrl)) {}

  ProviderOrder createOrder(store::Connection& db, const std::string& customId, const std::string& description,
                            const std::string& currency, const std::string& value, const std::string& returnUrl,
                            std::int64_t now) const;
  std::optional<ProviderOrder> order(store::Connection& db, const std::string& id) const;
  // The order in the provider's JSON shape (links to the approval page).
  nlohmann::json orderJson(const ProviderOrder& order) const;
  std::string approveUrl(const std::string& orderId) const;

  // The payer's choice on the approval page; false when the order is not CREATED or has lapsed.
  bool approve(store::Connection& db, const std::string& id, std::int64_t now) const;
  bool voidOrder(store::Connection& db, const std::string& id, std::int64_t now) const;

  // Captures an approved order. The same request id repeated answers the same capture.
  CaptureResult capture(store::Connection& db, const std::string& id, const std::string& requestId, std::int64_t now);

  // Subscriptions ("I-…"): created after a first capture; renewals charge them.
  std::string createSubscription(store::Connection& db, const std::string& customId, const std::string& planId,
                                 const std::string& currency, const std::string& value, std::int64_t now) const;
  // false when the provider refused (nothing changed at the provider then).
  bool cancelSubscription(store::Connection& db, const std::string& id, std::int64_t now);
  bool reviseSubscription(store::Connection& db, const std::string& id, const std::string& planId, const std::string& value);
  // A renewal charge of `value`: COMPLETED, or DECLINED when armed to fail or the subscription is not active.
  ProviderTransaction charge(store::Connection& db, const std::string& subscriptionId, const std::string& currency,
                             const std::string& value, std::int64_t now);
  // Tries once more every declined charge made at least kChargeRetrySeconds ago.
  void retryDeclined(store::Connection& db, std::int64_t now);
  // Transactions of the subscription with from <= time <= to, oldest first.
  std::vector<ProviderTransaction> transactions(store::Connection& db, const std::string& subscriptionId,
                                                std::int64_t from, std::int64_t to) const;
  // The earliest instant a declined charge will be retried, if any.
  std::optional<std::int64_t> nextRetry(store::Connection& db) const;

  void arm(Control control);

 private:
  bool consume(Control control);

  std::string publicUrl_;
  std::atomic<int> failNextCharge_{0};
  std::atomic<int> declineNextCapture_{0};
  std::atomic<int> failNextCancel_{0};
};

}  // namespace vorandell::billing
