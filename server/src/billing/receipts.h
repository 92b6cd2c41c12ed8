#pragma once
// Payment receipts: issued per billing period, per captured order and per payment recorded by an
// operator. Each organisation numbers its receipts INV-0001, INV-0002… from a counter raised in
// the transaction that issues the receipt, so concurrent issues never share a number.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "store/db.h"

namespace vorandell::billing {

struct Line {
  std::string key;  // what the line is for; its text is chosen in the reader's language
  nlohmann::json params = nlohmann::json::object();
  std::int64_t quantity = 1;
  std::int64_t unitMinor = 0;
  std::int64_t amountMinor = 0;
};

struct NewReceipt {
  std::string kind;  // period, capture, recorded
  std::optional<std::string> planName;
  std::optional<std::string> note;
  std::string currency;
  bool paid = false;  // paid in full at issue
  std::optional<std::int64_t> periodStart;
  std::optional<std::int64_t> periodEnd;
  std::optional<std::int64_t> createdBy;
  std::int64_t issuedAt = 0;
  std::int64_t dueAt = 0;  // when still pending then, the organisation falls past due
  std::vector<Line> lines;
};

struct Receipt {
  std::int64_t id = 0;
  std::string publicId;
  std::string number;
  std::string kind;
  std::optional<std::string> planName;
  std::optional<std::string> note;
  std::int64_t amountMinor = 0;
  std::int64_t paidMinor = 0;
  std::string currency;
  std::string status;
  std::optional<std::int64_t> periodStart, periodEnd;
  std::int64_t issuedAt = 0;
  std::vector<Line> lines;
  std::int64_t balance() const { return amountMinor > paidMinor ? amountMinor - paidMinor : 0; }
};

// Issues the receipt (its amount is the sum of its lines) and answers its id.
std::int64_t issueReceipt(store::Connection& db, std::int64_t tenantId, const NewReceipt& receipt);
std::optional<Receipt> receiptById(store::Connection& db, std::int64_t tenantId, std::int64_t id);
std::optional<Receipt> receiptByPublicId(store::Connection& db, std::int64_t tenantId, const std::string& publicId);

// The open receipt of the period that starts at `periodStart` (period or capture receipt), if any.
std::optional<std::int64_t> periodReceipt(store::Connection& db, std::int64_t tenantId, std::int64_t periodStart);
// Adds a line to a receipt; a paid receipt becomes pending again (what was paid stays recorded),
// due `dueAt`.
void addLine(store::Connection& db, std::int64_t tenantId, std::int64_t receiptId, const Line& line, std::int64_t dueAt);
// Adds `amount` to what was paid on the receipt (at most its balance); paid once covered.
void applyPayment(store::Connection& db, std::int64_t tenantId, std::int64_t receiptId, std::int64_t amount, std::int64_t now);
// Pending receipts with a balance in `currency`, oldest first.
std::vector<std::int64_t> openReceipts(store::Connection& db, std::int64_t tenantId, const std::string& currency);

// The receipt record of the API, line texts in `language`.
nlohmann::json receiptJson(const Receipt& r, const std::string& language);

// "INV-0042" → "TXN-0042".
std::string transactionNumber(const std::string& number);

}  // namespace vorandell::billing
