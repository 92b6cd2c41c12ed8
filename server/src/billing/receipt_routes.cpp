// Payment receipts: the history, one receipt, its document, recording a payment and marking a
// receipt paid.
#include <cctype>
#include <regex>

#include "api/errors.h"
#include "api/query.h"
#include "api/raw_json.h"
#include "api/validate.h"
#include "billing/access.h"
#include "billing/money.h"
#include "billing/receipt_pdf.h"
#include "billing/receipts.h"
#include "billing/route_parts.h"
#include "billing/subscription.h"
#include "util/clock.h"
#include "work/schedule.h"

namespace vorandell::billing {

namespace {

using nlohmann::json;

// 24 * 3600 = 86400 seconds: for one day a repeated key answers with the receipt it first led to.
constexpr std::int64_t kIdempotencySeconds = 24 * 3600;
constexpr std::size_t kMaxKeyLength = 200;

// The lookup is bound to the user's own tenant, so the id of another organisation's receipt gives
// the same 404 as an id that does not exist.
Receipt ownReceipt(api::Request& r) {
  auto receipt = receiptByPublicId(r.db(), r.user().tenantId, r.param("publicId"));
  if (!receipt) throw api::HttpError(404, "RECEIPT_NOT_FOUND", "Payment receipt not found");
  return *receipt;
}

// Reads the receipt again by its id, so an answer after a payment shows the new paid amount and
// status. The result is dereferenced without a test: pass only an id already known to belong to
// this tenant.
api::Response receiptAnswer(api::Request& r, std::int64_t receiptId, int status = 200) {
  const auto tenantId = r.user().tenantId;
  const auto receipt = receiptById(r.db(), tenantId, receiptId);
  return api::Response::ok(receiptJson(*receipt, organisationOf(r.db(), tenantId).language), status);
}

api::Response list(api::Request& r, Billing& billing) {
  requirePaymentAccess(r);
  caughtUpTenant(r, billing);
  // The Fields object only gathers problems with the query parameters here, so an empty object
  // takes the place of a body.
  const json noBody = json::object();
  api::Fields f(noBody);
  const auto page = api::wholeQueryParam(r, f, "page", 1, 1000000).value_or(1);
  const auto pageSize = api::wholeQueryParam(r, f, "pageSize", 1, 100).value_or(10);
  f.check();
  auto scope = r.tenant();
  auto count = scope.query("SELECT COUNT(*) FROM receipts WHERE tenant_id = :tenant");
  count.step();
  const auto language = organisationOf(r.db(), r.user().tenantId).language;
  json items = json::array();
  std::vector<std::int64_t> ids;
  // The id breaks ties between receipts issued in the same second, which keeps the order stable
  // from page to page. Page 3 with a page size of 10 skips (3 - 1) * 10 = 20 rows.
  for (auto st = scope.query("SELECT id FROM receipts WHERE tenant_id = :tenant ORDER BY issued_at DESC, id DESC LIMIT ? OFFSET ?",
                             pageSize, (page - 1) * pageSize);
       st.step();) {
    ids.push_back(st.i64(0));
  }
  // Loaded once the id query is finished. The dereference relies on the ids having just been read
  // for the same tenant.
  for (const auto id : ids) items.push_back(receiptJson(*receiptById(r.db(), r.user().tenantId, id), language));
  return api::Response::ok({{"items", items}, {"total", count.i64(0)}, {"page", page}, {"pageSize", pageSize}});
}

api::Response one(api::Request& r, Billing& billing) {
  requirePaymentAccess(r);
  caughtUpTenant(r, billing);
  // ownReceipt turns the public id into the internal one, or ends the request with a 404;
  // receiptAnswer then reads by the internal id.
  return receiptAnswer(r, ownReceipt(r).id);
}

api::Response document(api::Request& r, Billing& billing) {
  requirePaymentAccess(r);
  caughtUpTenant(r, billing);
  const auto receipt = ownReceipt(r);
  api::Response response;
  response.contentType = "application/pdf";
  response.body = receiptPdf(receipt, organisationOf(r.db(), r.user().tenantId));
  // The file carries the number shown in the document's heading: receipt INV-0042 is offered as
  // TXN-0042.pdf.
  response.header("Content-Disposition", "inline; filename=\"" + transactionNumber(receipt.number) + ".pdf\"");
  // A receipt can still change through payments or added lines, so a stored copy could show an
  // outdated balance.
  response.header("Cache-Control", "no-store");
  return response;
}

// A date field: "YYYY-MM-DD", or an instant read as its date in the organisation's zone.
std::optional<std::string> dateField(api::Fields& f, const json& body, const char* name, const std::string& zone) {
  // An absent field and a null one both mean "no date" and record no problem. A bad value also
  // returns nullopt, so only the problems in `f` tell the two cases apart.
  if (!body.contains(name) || body[name].is_null()) return std::nullopt;
  static const std::regex pattern(R"(^\d{4}-\d{2}-\d{2}$)");
  if (body[name].is_string()) {
    const auto text = body[name].get<std::string>();
    // The pattern checks the shape alone: 2024-13-45 matches it. The text therefore counts as a
    // date only if its midnight can be converted in the zone as well.
    if (std::regex_match(text, pattern) && work::localToUtc(text + "T00:00:00", zone)) return text;
    if (const auto instant = work::parseInstant(text)) return localDate(*instant, zone);
  }
  f.problem(name, "must be a date (YYYY-MM-DD)");
  return std::nullopt;
}

// The amount exactly as the client spelt it: a JSON number with at most the currency's decimals.
std::optional<std::int64_t> amountField(api::Fields& f, const api::Request& r, const std::string& currency) {
  const auto raw = api::rawMember(r.body, "amount");
  if (!raw) {
    f.problem("amount", "is required");
    return std::nullopt;
  }
  // A raw text that starts with a quote is a JSON string and is refused even when it holds digits:
  // 12.50 goes on to parseMinor, "12.50" does not.
  const auto minor = !raw->empty() && raw->front() != '"' ? parseMinor(*raw, currency) : std::nullopt;
  const auto decimals = currencyExponent(currency);
  if (!minor) {
    f.problem("amount", "must be a number with at most " + std::to_string(decimals) + " decimals for " + currency);
  } else if (*minor <= 0) {
    f.problem("amount", "must be greater than 0");
  } else {
    return minor;
  }
  return std::nullopt;
}

// The pending receipt of exactly this period (dates in the organisation's zone).
std::optional<Receipt> pendingReceiptOf(store::Connection& db, std::int64_t tenantId, const std::string& start,
                                        const std::string& end, const std::string& zone) {
  store::TenantScope scope(db, tenantId);
  std::vector<std::int64_t> ids;
  for (auto st = scope.query("SELECT id, period_start, period_end FROM receipts WHERE tenant_id = :tenant AND status = 'pending' "
                             "AND period_start IS NOT NULL AND period_end IS NOT NULL ORDER BY issued_at, id");
       st.step();) {
    // Stored instants are compared by their local date, so a period that began at 14:30 still
    // matches the plain date sent by the client.
    if (localDate(st.i64(1), zone) == start && localDate(st.i64(2), zone) == end) ids.push_back(st.i64(0));
  }
  if (ids.empty()) return std::nullopt;
  // When several pending receipts cover the same dates, the one issued first is taken.
  return receiptById(db, tenantId, ids.front());
}

// Records a payment in one of two ways. If both dates are given and a pending receipt covers
// exactly that period, the amount is applied to it and the answer is 200; otherwise a new receipt,
// already paid, is issued and the answer is 201. A repeated Idempotency-Key is answered before
// either happens, so the payment is not counted twice.
api::Response record(api::Request& r, Billing& billing) {
  requireSuperAdmin(r);
  const auto& body = r.json();
  auto& db = r.db();
  const auto tenantId = r.user().tenantId;
  const auto org = organisationOf(db, tenantId);
  api::Fields f(body);
  f.onlyKnown({"amount", "currency", "periodStart", "periodEnd", "note"});
  auto currency = f.requiredText("currency", {.max = 3});
  for (auto& c : currency) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (f.ok() && !isCurrencyCode(currency)) f.problem("currency", "must be an ISO 4217 currency code such as USD or EUR");
  // With an unusable currency the amount is still checked, by USD's rules, so the client hears of
  // both problems at once. The fallback is never stored, because the currency problem is already
  // recorded.
  const auto amount = amountField(f, r, isCurrencyCode(currency) ? currency : "USD");
  const auto start = dateField(f, body, "periodStart", org.zone);
  const auto end = dateField(f, body, "periodEnd", org.zone);
  // Comparing the strings is enough, since YYYY-MM-DD sorts by date. Equal dates are accepted as a
  // one-day period.
  if (start && end && *end < *start) f.problem("periodEnd", "must not be before periodStart");
  const auto note = f.optionalText("note", {.min = 0, .max = 255, .nullable = true});
  const auto key = r.header("idempotency-key");
  if (key && (key->empty() || key->size() > kMaxKeyLength)) f.problem("Idempotency-Key", "must be 1 to 200 characters");
  // Must stay ahead of the code below, which dereferences `amount` without a test: each path that
  // leaves it empty has recorded a problem.
  f.check();

  const auto now = util::nowSeconds();
  const auto userId = r.user().userId;
  if (key) {
    auto seen = db.query("SELECT receipt_id, created_at FROM payment_idempotency_keys WHERE user_id = ? AND key = ?", userId, *key);
    if (seen.step()) {
      const auto receiptId = seen.i64(0);
      // A key stored at second 100000 is still honoured at 186399, as 100000 > 99999; from 186400
      // on it has expired.
      if (seen.i64(1) > now - kIdempotencySeconds) {
        // Keys belong to a user, not to a tenant, so a key can point to a receipt that this tenant
        // does not have.
        if (!receiptById(db, tenantId, receiptId)) {
          throw api::conflict("IDEMPOTENCY_KEY_REUSED", "This Idempotency-Key was used for another organization");
        }
        return receiptAnswer(r, receiptId);
      }
      // The expired row makes way for the one inserted at the end under the same user and key.
      db.run("DELETE FROM payment_idempotency_keys WHERE user_id = ? AND key = ?", userId, *key);
    }
  }

  std::int64_t receiptId = 0;
  int status = 201;
  const auto period = start && end ? pendingReceiptOf(db, tenantId, *start, *end, org.zone) : std::nullopt;
  if (period) {
    // Currencies are compared first, because minor units of two currencies cannot be measured
    // against each other.
    if (period->currency != currency) {
      throw api::conflict("CURRENCY_MISMATCH", "The receipt of this period is in " + period->currency);
    }
    // Refused here because applyPayment would silently cap the sum: with a balance of 3000, a
    // payment of 3500 would be stored as 3000.
    if (*amount > period->balance()) {
      throw api::conflict("PAYMENT_EXCEEDS_BALANCE", "The payment (" + decimalText(*amount, currency) +
                                                         ") is more than the receipt's outstanding balance (" +
                                                         decimalText(period->balance(), currency) + ")");
    }
    applyPayment(db, tenantId, period->id, *amount, now);
    receiptId = period->id;
    status = 200;
  } else {
    // Dates are stored as the instant of local midnight, which pendingReceiptOf turns back into a
    // local date when it compares periods.
    const auto midnight = [&](const std::optional<std::string>& date) -> std::optional<std::int64_t> {
      if (!date) return std::nullopt;
      return work::localToUtc(*date + "T00:00:00", org.zone);
    };
    // An empty note counts as no note, which also selects the line key without a note parameter.
    const auto cleanNote = note && !note->empty() ? note : std::nullopt;
    // One line of quantity 1 carries the whole payment, so the receipt's amount, summed from its
    // lines, equals what was paid.
    Line line{cleanNote ? "payment_note" : "payment", cleanNote ? json{{"note", *cleanNote}} : json::object(), 1, *amount, *amount};
    receiptId = issueReceipt(db, tenantId,
                             {.kind = "recorded",
                              .note = cleanNote,
                              .currency = currency,
                              .paid = true,
                              .periodStart = midnight(start),
                              .periodEnd = midnight(end),
                              .createdBy = userId,
                              .issuedAt = now,
                              .lines = {line}});
  }
  // Written last because the row needs the receipt's id. A request refused above stores no key and
  // can be sent again with the same one.
  if (key) {
    db.run("INSERT INTO payment_idempotency_keys (user_id, key, receipt_id, created_at) VALUES (?, ?, ?, ?)", userId, *key,
           receiptId, now);
  }
  refreshStanding(db, tenantId, now);
  if (billing.wake) billing.wake();
  return receiptAnswer(r, receiptId, status);
}

// Settles the whole outstanding balance. A void receipt is refused, and one already paid is
// answered unchanged, so repeating the call adds nothing.
api::Response pay(api::Request& r, Billing& billing) {
  requireSuperAdmin(r);
  const auto receipt = ownReceipt(r);
  if (receipt.status == "void") throw api::conflict("RECEIPT_VOID", "A void receipt cannot be paid");
  if (receipt.status == "pending") {
    const auto now = util::nowSeconds();
    applyPayment(r.db(), r.user().tenantId, receipt.id, receipt.balance(), now);
    refreshStanding(r.db(), r.user().tenantId, now);
    if (billing.wake) billing.wake();
  }
  return receiptAnswer(r, receipt.id);
}

}  // namespace

void registerReceiptRoutes(api::Router& router, std::shared_ptr<Billing> billing) {
  // Each handler holds its own copy of the shared pointer, which keeps the Billing object alive as
  // long as the handler exists.
  router.get("/me/subscription/invoices", [billing](api::Request& r) { return list(r, *billing); });
  router.post("/me/subscription/invoices", [billing](api::Request& r) { return record(r, *billing); });
  router.get("/me/subscription/invoices/{publicId}", [billing](api::Request& r) { return one(r, *billing); });
  router.get("/me/subscription/invoices/{publicId}/pdf", [billing](api::Request& r) { return document(r, *billing); });
  router.post("/me/subscription/invoices/{publicId}/pay", [billing](api::Request& r) { return pay(r, *billing); });
}

}  // namespace vorandell::billing
