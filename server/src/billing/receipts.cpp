/*
 * Stores receipts with their lines, moves them between pending and paid, and turns them into the
 * API's JSON. A receipt's amount must stay the sum of its lines, so lines are written through
 * issueReceipt or addLine, which keep the two in step; applyPayment raises the paid sum and closes
 * the receipt once it is covered. Amounts are whole numbers of the currency's minor unit. The
 * writing functions run several statements and open no transaction themselves, so whether they
 * take effect together depends on the caller.
 */
#include "billing/receipts.h"

#include <cstdio>

#include "billing/money.h"
#include "billing/texts.h"
#include "util/clock.h"
#include "store/tenant_scope.h"
#include "util/crypto.h"

namespace vorandell::billing {

using nlohmann::json;

namespace {

// Pads to at least four digits and does not cut longer numbers: 7 gives INV-0007, 12345 gives
// INV-12345.
std::string numberText(std::int64_t n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "INV-%04lld", static_cast<long long>(n));
  return buf;
}

std::vector<Line> linesOf(store::Connection& db, std::int64_t receiptId) {
  std::vector<Line> lines;
  for (auto st = db.query("SELECT description_key, params_json, quantity, unit_minor, amount_minor FROM receipt_lines "
                          "WHERE receipt_id = ? ORDER BY id",
                          receiptId);
       st.step();) {
    // With exceptions switched off, malformed params yield a discarded JSON value instead of
    // throwing, so one bad row does not stop the receipt from loading.
    lines.push_back({st.text(0), json::parse(st.text(1), nullptr, false), st.i64(2), st.i64(3), st.i64(4)});
  }
  return lines;
}

// Shared by both lookups. `column` is joined into the SQL text, so it must be a fixed name from
// the code, as with the two callers below; `value` is bound. The numeric reads depend on the order
// of the selected columns.
std::optional<Receipt> receiptWhere(store::Connection& db, std::int64_t tenantId, const std::string& column,
                                    const std::string& value) {
  store::TenantScope scope(db, tenantId);
  auto st = scope.query("SELECT id, public_id, number, kind, plan_name, note, amount_minor, paid_minor, currency, status, "
                        "period_start, period_end, issued_at FROM receipts WHERE tenant_id = :tenant AND " +
                            column + " = ?",
                        value);
  if (!st.step()) return std::nullopt;
  Receipt r{.id = st.i64(0),
            .publicId = st.text(1),
            .number = st.text(2),
            .kind = st.text(3),
            .planName = st.optText(4),
            .note = st.optText(5),
            .amountMinor = st.i64(6),
            .paidMinor = st.i64(7),
            .currency = st.text(8),
            .status = st.text(9),
            .periodStart = st.optI64(10),
            .periodEnd = st.optI64(11),
            .issuedAt = st.i64(12)};
  r.lines = linesOf(db, r.id);
  return r;
}

json instantOrNull(const std::optional<std::int64_t>& t) { return t ? json(util::isoFromSeconds(*t)) : json(nullptr); }

}  // namespace

std::int64_t issueReceipt(store::Connection& db, std::int64_t tenantId, const NewReceipt& receipt) {
  store::TenantScope scope(db, tenantId);
  // The first receipt of a tenant inserts the counter at 1; each later one raises it and reads the
  // new value in the same statement, so no separate read can return an outdated number.
  auto counter = scope.query("INSERT INTO receipt_counters (tenant_id, last_number) VALUES (:tenant, 1) "
                             "ON CONFLICT (tenant_id) DO UPDATE SET last_number = last_number + 1 RETURNING last_number");
  counter.step();
  const auto number = counter.i64(0);
  counter.run();
  std::int64_t amount = 0;
  for (const auto& line : receipt.lines) amount += line.amountMinor;
  // A receipt paid at issue gets paid_minor equal to its amount, paid_at equal to the issue
  // instant and no due date. A pending one starts with 0 paid and carries its due date.
  scope.run("INSERT INTO receipts (public_id, tenant_id, number, kind, plan_name, note, amount_minor, paid_minor, currency, "
            "status, period_start, period_end, issued_at, due_at, paid_at, created_by) "
            "VALUES (?, :tenant, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            util::newPublicId(), numberText(number), receipt.kind, receipt.planName, receipt.note, amount,
            receipt.paid ? amount : 0, receipt.currency, receipt.paid ? "paid" : "pending", receipt.periodStart,
            receipt.periodEnd, receipt.issuedAt, receipt.paid ? std::nullopt : std::optional(receipt.dueAt),
            receipt.paid ? std::optional(receipt.issuedAt) : std::nullopt, receipt.createdBy);
  // Has to be read before the lines are inserted, since each of those inserts produces an id of
  // its own.
  const auto id = db.lastInsertId();
  for (const auto& line : receipt.lines) {
    scope.run("INSERT INTO receipt_lines (receipt_id, tenant_id, description_key, params_json, quantity, unit_minor, "
              "amount_minor) VALUES (?, :tenant, ?, ?, ?, ?, ?)",
              id, line.key, line.params.dump(), line.quantity, line.unitMinor, line.amountMinor);
  }
  return id;
}

std::optional<Receipt> receiptById(store::Connection& db, std::int64_t tenantId, std::int64_t id) {
  return receiptWhere(db, tenantId, "id", std::to_string(id));
}

std::optional<Receipt> receiptByPublicId(store::Connection& db, std::int64_t tenantId, const std::string& publicId) {
  return receiptWhere(db, tenantId, "public_id", publicId);
}

// Void is the only status left out, so a receipt already paid is found too. Receipts of kind
// "recorded" do not count, and the highest id wins if several match.
std::optional<std::int64_t> periodReceipt(store::Connection& db, std::int64_t tenantId, std::int64_t periodStart) {
  store::TenantScope scope(db, tenantId);
  auto st = scope.query("SELECT id FROM receipts WHERE tenant_id = :tenant AND kind IN ('period', 'capture') AND "
                        "period_start = ? AND status <> 'void' ORDER BY id DESC LIMIT 1",
                        periodStart);
  return st.step() ? std::optional(st.i64(0)) : std::nullopt;
}

void addLine(store::Connection& db, std::int64_t tenantId, std::int64_t receiptId, const Line& line, std::int64_t dueAt) {
  store::TenantScope scope(db, tenantId);
  scope.run("INSERT INTO receipt_lines (receipt_id, tenant_id, description_key, params_json, quantity, unit_minor, "
            "amount_minor) VALUES (?, :tenant, ?, ?, ?, ?, ?)",
            receiptId, line.key, line.params.dump(), line.quantity, line.unitMinor, line.amountMinor);
  // A free line changes nothing owed, so a paid receipt stays paid.
  if (line.amountMinor == 0) return;
  // The CASE sees the status from before this update, so a paid receipt gets the new due date
  // while a pending one keeps the date it had. Example: 5000 of 5000 paid plus a line of 1200
  // gives an amount of 6200, still 5000 paid and a balance of 1200.
  scope.run("UPDATE receipts SET amount_minor = amount_minor + ?, status = 'pending', paid_at = NULL, "
            "due_at = CASE WHEN status = 'paid' OR due_at IS NULL THEN ? ELSE due_at END "
            "WHERE tenant_id = :tenant AND id = ?",
            line.amountMinor, dueAt, receiptId);
}

void applyPayment(store::Connection& db, std::int64_t tenantId, std::int64_t receiptId, std::int64_t amount, std::int64_t now) {
  store::TenantScope scope(db, tenantId);
  // The payment goes in first, because the second update tests the new sum. With 3000 of 5000
  // paid, a payment of 1000 gives 4000 and the receipt stays pending; one of 2500 is capped at
  // 5000 and the receipt closes. Both updates touch pending receipts only, so void and paid ones
  // are left as they are.
  scope.run("UPDATE receipts SET paid_minor = MIN(amount_minor, paid_minor + ?) WHERE tenant_id = :tenant AND id = ? AND "
            "status = 'pending'",
            amount, receiptId);
  scope.run("UPDATE receipts SET status = 'paid', paid_at = ?, due_at = NULL WHERE tenant_id = :tenant AND id = ? AND "
            "status = 'pending' AND paid_minor >= amount_minor",
            now, receiptId);
}

// Returns ids rather than an open query, so the caller can update the receipts while it walks the
// list.
std::vector<std::int64_t> openReceipts(store::Connection& db, std::int64_t tenantId, const std::string& currency) {
  store::TenantScope scope(db, tenantId);
  std::vector<std::int64_t> ids;
  for (auto st = scope.query("SELECT id FROM receipts WHERE tenant_id = :tenant AND status = 'pending' AND "
                             "paid_minor < amount_minor AND currency = ? ORDER BY issued_at, id",
                             currency);
       st.step();) {
    ids.push_back(st.i64(0));
  }
  return ids;
}

// Optional fields are sent as null instead of being dropped, so the set of keys is the same for
// each receipt.
json receiptJson(const Receipt& r, const std::string& language) {
  json lines = json::array();
  for (const auto& line : r.lines) {
    lines.push_back({{"description", lineText(line.key, line.params, language)},
                     {"quantity", line.quantity},
                     {"unitAmount", moneyJson(line.unitMinor, r.currency)},
                     {"amount", moneyJson(line.amountMinor, r.currency)}});
  }
  return {{"publicId", r.publicId},
          {"number", r.number},
          {"planName", r.planName ? json(*r.planName) : json(nullptr)},
          {"note", r.note ? json(*r.note) : json(nullptr)},
          {"amount", moneyJson(r.amountMinor, r.currency)},
          {"paidAmount", moneyJson(r.paidMinor, r.currency)},
          {"currency", r.currency},
          {"status", r.status},
          {"issuedAt", util::isoFromSeconds(r.issuedAt)},
          {"periodStart", instantOrNull(r.periodStart)},
          {"periodEnd", instantOrNull(r.periodEnd)},
          {"lines", lines}};
}

// The prefix is matched in either case: "inv-0042" also gives "TXN-0042". The size test comes
// first to keep the four index reads in range, and a number without the prefix is returned
// unchanged.
std::string transactionNumber(const std::string& number) {
  if (number.size() >= 4 && (number[0] == 'I' || number[0] == 'i') && (number[1] == 'N' || number[1] == 'n') &&
      (number[2] == 'V' || number[2] == 'v') && number[3] == '-') {
    return "TXN-" + number.substr(4);
  }
  return number;
}

}  // namespace vorandell::billing
