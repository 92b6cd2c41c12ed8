/*
 * Plays the payment provider on top of the sandbox_* tables, with all times passed in by the
 * caller. An order is created, approved and then captured, and the status stored in its row
 * decides which step is allowed next. Subscriptions live apart from orders: charge writes a
 * transaction row whether it succeeds or not, and retryDeclined later picks up the declined ones.
 * The only state held in memory besides the public URL is three one-shot failure flags, set by arm
 * and cleared by consume.
 */
#include "billing/provider.h"

#include "util/clock.h"
#include "util/crypto.h"

namespace vorandell::billing {

namespace {

using nlohmann::json;

// Identifiers in the provider's style: upper-case letters and digits.
std::string providerId(std::size_t length) { return util::base32Encode(util::randomBytes(length)).substr(0, length); }

json amountJson(const std::string& currency, const std::string& value) {
  return {{"currency_code", currency}, {"value", value}};
}

// Puts the issue code in the first element of details, which is where CaptureResult::issue looks
// for it.
CaptureResult unprocessable(const std::string& issue, const std::string& description) {
  return {422,
          {{"name", "UNPROCESSABLE_ENTITY"},
           {"message", "The requested action could not be performed."},
           {"details", json::array({{{"issue", issue}, {"description", description}}})}}};
}

// Reads columns by position, so the indexes must follow the order of kOrderColumns. The payer and
// capture ids are optional, because they are empty until approval and capture.
ProviderOrder orderFrom(store::Statement& st) {
  return {.id = st.text(0),
          .customId = st.text(1),
          .description = st.text(2),
          .currency = st.text(3),
          .value = st.text(4),
          .returnUrl = st.text(5),
          .status = st.text(6),
          .payerId = st.optText(7),
          .captureId = st.optText(8),
          .createdAt = st.i64(9),
          .expiresAt = st.i64(10)};
}

// Adding or moving a column here means changing the indexes in orderFrom as well.
constexpr const char* kOrderColumns =
    "id, custom_id, description, currency_code, value, return_url, status, payer_id, capture_id, created_at, expires_at";

}  // namespace

// Applies to any status from 300 up, so an unknown order's 404 yields INVALID_RESOURCE_ID. When
// the details are empty or carry no issue, the general error name is returned, so a failure does
// not look like success.
std::string CaptureResult::issue() const {
  if (status < 300) return "";
  const auto& details = body.value("details", json::array());
  return details.empty() ? "UNPROCESSABLE_ENTITY" : details[0].value("issue", "UNPROCESSABLE_ENTITY");
}

// The returned order is the struct filled here, not a row read back, so the status is written
// twice, in the struct and in the SQL, and both must agree.
ProviderOrder SandboxProvider::createOrder(store::Connection& db, const std::string& customId, const std::string& description,
                                           const std::string& currency, const std::string& value,
                                           const std::string& returnUrl, std::int64_t now) const {
  ProviderOrder order{.id = providerId(17),
                      .customId = customId,
                      .description = description,
                      .currency = currency,
                      .value = value,
                      .returnUrl = returnUrl,
                      .status = "CREATED",
                      .createdAt = now,
                      .expiresAt = now + kOrderLifetimeSeconds};
  db.run("INSERT INTO sandbox_orders (id, custom_id, description, currency_code, value, return_url, status, created_at, "
         "expires_at) VALUES (?, ?, ?, ?, ?, ?, 'CREATED', ?, ?)",
         order.id, customId, description, currency, value, returnUrl, now, order.expiresAt);
  return order;
}

// Returns the row as stored, without looking at the expiry: a lapsed order still reads CREATED,
// and ProviderOrder::expired tells the two apart.
std::optional<ProviderOrder> SandboxProvider::order(store::Connection& db, const std::string& id) const {
  auto st = db.query(std::string("SELECT ") + kOrderColumns + " FROM sandbox_orders WHERE id = ?", id);
  if (!st.step()) return std::nullopt;
  return orderFrom(st);
}

std::string SandboxProvider::approveUrl(const std::string& orderId) const {
  return publicUrl_ + "/sandbox/checkout/" + orderId;
}

json SandboxProvider::orderJson(const ProviderOrder& order) const {
  json unit = {{"custom_id", order.customId}, {"description", order.description}, {"amount", amountJson(order.currency, order.value)}};
  // The capture id alone decides whether payments appear. The captured amount is the full order
  // amount, as there are no partial captures.
  if (order.captureId) {
    unit["payments"] = {{"captures", json::array({{{"id", *order.captureId},
                                                    {"status", "COMPLETED"},
                                                    {"amount", amountJson(order.currency, order.value)}}})}};
  }
  json links = json::array();
  // The approval link is offered only while the order is CREATED, since approve refuses the other
  // states.
  if (order.status == "CREATED") links.push_back({{"rel", "approve"}, {"href", approveUrl(order.id)}, {"method", "GET"}});
  json out = {{"id", order.id},
              {"intent", "CAPTURE"},
              {"status", order.status},
              {"purchase_units", json::array({unit})},
              {"create_time", util::isoFromSeconds(order.createdAt)},
              {"links", links}};
  if (order.payerId) out["payer"] = {{"payer_id", *order.payerId}};
  return out;
}

// The conditions sit in the UPDATE itself, so check and change are one step and a repeated
// approval changes no row and returns false. An order created at 0 can be approved at 10799 but
// not at 10800, matching expired.
bool SandboxProvider::approve(store::Connection& db, const std::string& id, std::int64_t now) const {
  return db.run("UPDATE sandbox_orders SET status = 'APPROVED', payer_id = ?, approved_at = ? "
                "WHERE id = ? AND status = 'CREATED' AND expires_at > ?",
                providerId(13), now, id, now) == 1;
}

// An approved order can still be voided, and so can a lapsed one, because the expiry is not
// checked. A completed or already voided order changes no row and gives false.
bool SandboxProvider::voidOrder(store::Connection& db, const std::string& id, std::int64_t now) const {
  return db.run("UPDATE sandbox_orders SET status = 'VOIDED', completed_at = ? WHERE id = ? AND status IN ('CREATED', 'APPROVED')",
                now, id) == 1;
}

CaptureResult SandboxProvider::capture(store::Connection& db, const std::string& id, const std::string& requestId,
                                       std::int64_t now) {
  auto found = order(db, id);
  if (!found) return {404, {{"name", "RESOURCE_NOT_FOUND"}, {"details", json::array({{{"issue", "INVALID_RESOURCE_ID"}}})}}};
  // The completed state is handled first so that a caller repeating its request gets the stored
  // capture back, with 200 in place of 201. A different request id is told that the order was
  // already captured. The request id needs its own query because ProviderOrder does not carry it.
  if (found->status == "COMPLETED") {
    auto st = db.query("SELECT capture_request_id FROM sandbox_orders WHERE id = ?", id);
    st.step();
    if (st.optText(0) == requestId) return {200, orderJson(*found)};
    return unprocessable("ORDER_ALREADY_CAPTURED", "The order has already been captured.");
  }
  if (found->status != "APPROVED") {
    return unprocessable("ORDER_NOT_APPROVED", "The payer has not yet approved the order for payment.");
  }
  // Tested only after the status checks, so an order that could not be captured anyway does not
  // use up the armed decline. The order stays APPROVED, and a later capture can succeed.
  if (consume(Control::DeclineNextCapture)) {
    return unprocessable("INSTRUMENT_DECLINED", "The instrument presented was declined.");
  }
  const auto captureId = providerId(17);
  db.run("UPDATE sandbox_orders SET status = 'COMPLETED', capture_id = ?, capture_request_id = ?, completed_at = ? WHERE id = ?",
         captureId, requestId, now, id);
  // Brings the copy in memory in line with the row just written, so the answer shows the COMPLETED
  // status and the capture.
  found->status = "COMPLETED";
  found->captureId = captureId;
  return {201, orderJson(*found)};
}

// The subscription is ACTIVE from the start and no charge is made here. The returned id is the key
// that charge, reviseSubscription and cancelSubscription expect.
std::string SandboxProvider::createSubscription(store::Connection& db, const std::string& customId, const std::string& planId,
                                                const std::string& currency, const std::string& value,
                                                std::int64_t now) const {
  const auto id = "I-" + providerId(12);
  db.run("INSERT INTO sandbox_subscriptions (id, custom_id, plan_id, currency_code, value, status, created_at) "
         "VALUES (?, ?, ?, ?, ?, 'ACTIVE', ?)",
         id, customId, planId, currency, value, now);
  return id;
}

// Only the armed failure gives false. Cancelling an unknown or already cancelled subscription
// changes no row and still returns true, so a repeated cancel is harmless and keeps the first
// cancelled_at.
bool SandboxProvider::cancelSubscription(store::Connection& db, const std::string& id, std::int64_t now) {
  if (consume(Control::FailNextCancel)) return false;
  db.run("UPDATE sandbox_subscriptions SET status = 'CANCELLED', cancelled_at = ? WHERE id = ? AND status = 'ACTIVE'", now, id);
  return true;
}

// Shares the one-shot flag with cancelSubscription, so whichever runs first uses it up. Unlike a
// cancel, it also returns false when no active subscription matches.
bool SandboxProvider::reviseSubscription(store::Connection& db, const std::string& id, const std::string& planId,
                                         const std::string& value) {
  if (consume(Control::FailNextCancel)) return false;
  return db.run("UPDATE sandbox_subscriptions SET plan_id = ?, value = ? WHERE id = ? AND status = 'ACTIVE'", planId, value,
                id) == 1;
}

ProviderTransaction SandboxProvider::charge(store::Connection& db, const std::string& subscriptionId,
                                            const std::string& currency, const std::string& value, std::int64_t now) {
  const bool active =
      db.query("SELECT 1 FROM sandbox_subscriptions WHERE id = ? AND status = 'ACTIVE'", subscriptionId).step();
  // The order of the operands matters: for an inactive subscription consume is not called, so the
  // armed failure waits for a charge that would otherwise succeed.
  ProviderTransaction t{providerId(17), active && !consume(Control::FailNextCharge) ? "COMPLETED" : "DECLINED", currency,
                        value, now};
  // Declined charges are stored too, since retryDeclined and nextRetry find their work in these
  // rows.
  db.run("INSERT INTO sandbox_transactions (id, subscription_id, status, currency_code, value, time) VALUES (?, ?, ?, ?, ?, ?)",
         t.id, subscriptionId, t.status, currency, value, now);
  return t;
}

void SandboxProvider::retryDeclined(store::Connection& db, std::int64_t now) {
  struct Due {
    std::string id, subscriptionId, currency, value;
  };
  // The due rows are collected before anything is written, so the loop below does not update and
  // insert into the table while a query is still reading it.
  std::vector<Due> due;
  for (auto st = db.query("SELECT t.id, t.subscription_id, t.currency_code, t.value FROM sandbox_transactions t "
                          "JOIN sandbox_subscriptions s ON s.id = t.subscription_id AND s.status = 'ACTIVE' "
                          "WHERE t.status = 'DECLINED' AND t.retried_at IS NULL AND t.time <= ? ORDER BY t.time",
                          now - kChargeRetrySeconds);
       st.step();) {
    due.push_back({st.text(0), st.text(1), st.text(2), st.text(3)});
  }
  for (const auto& d : due) {
    // The row is marked before the new charge, and the charge runs only if this call did the
    // marking, so one declined row leads to at most one retry. The retry is a new transaction with
    // its own id and time; the old row stays DECLINED.
    if (db.run("UPDATE sandbox_transactions SET retried_at = ? WHERE id = ? AND retried_at IS NULL", now, d.id) == 1) {
      charge(db, d.subscriptionId, d.currency, d.value, now);
    }
  }
}

// Both bounds are inclusive, so two windows that share a bound both return a transaction at that
// instant. The rowid settles the order of transactions with equal times.
std::vector<ProviderTransaction> SandboxProvider::transactions(store::Connection& db, const std::string& subscriptionId,
                                                               std::int64_t from, std::int64_t to) const {
  std::vector<ProviderTransaction> out;
  for (auto st = db.query("SELECT id, status, currency_code, value, time FROM sandbox_transactions "
                          "WHERE subscription_id = ? AND time >= ? AND time <= ? ORDER BY time, rowid",
                          subscriptionId, from, to);
       st.step();) {
    out.push_back({st.text(0), st.text(1), st.text(2), st.text(3), st.i64(4)});
  }
  return out;
}

// The filters match those of retryDeclined, so a decline on a cancelled subscription does not
// count. A decline at 1000 gives 87400; the result can lie in the past if retryDeclined has not
// run since.
std::optional<std::int64_t> SandboxProvider::nextRetry(store::Connection& db) const {
  auto st = db.query("SELECT MIN(t.time) FROM sandbox_transactions t JOIN sandbox_subscriptions s ON s.id = t.subscription_id "
                     "AND s.status = 'ACTIVE' WHERE t.status = 'DECLINED' AND t.retried_at IS NULL");
  // MIN over no rows still returns one row holding NULL, so the null check is what detects that
  // nothing is waiting.
  if (!st.step() || st.isNull(0)) return std::nullopt;
  return st.i64(0) + kChargeRetrySeconds;
}

// Sets the flag to 1 and does not count up, so arming twice before the next use still causes a
// single failure.
void SandboxProvider::arm(Control control) {
  switch (control) {
    case Control::FailNextCharge: failNextCharge_ = 1; break;
    case Control::DeclineNextCapture: declineNextCapture_ = 1; break;
    case Control::FailNextCancel: failNextCancel_ = 1; break;
  }
}

// The exchange reads and clears the flag in one atomic step, so when two threads ask at once only
// one of them sees the failure.
bool SandboxProvider::consume(Control control) {
  switch (control) {
    case Control::FailNextCharge: return failNextCharge_.exchange(0) == 1;
    case Control::DeclineNextCapture: return declineNextCapture_.exchange(0) == 1;
    case Control::FailNextCancel: return failNextCancel_.exchange(0) == 1;
  }
  return false;
}

}  // namespace vorandell::billing
