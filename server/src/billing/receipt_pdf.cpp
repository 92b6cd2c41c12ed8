/*
 * Lays out one receipt as a PDF: a block of facts, a table with one row per receipt line, then
 * total, paid and balance. Labels, line texts, status and amounts are given in the organisation's
 * language, and instants become dates in its zone. It works from its two arguments alone, so the
 * caller must pass a receipt that already has its lines loaded.
 */
#include "billing/receipt_pdf.h"

#include "billing/money.h"
#include "billing/periods.h"
#include "billing/texts.h"
#include "pdf/document.h"
#include "util/clock.h"

namespace vorandell::billing {

std::string receiptPdf(const Receipt& r, const Organisation& org) {
  const auto& lang = org.language;
  const auto money = [&](std::int64_t minor) { return displayMoney(minor, r.currency, lang); };
  const auto date = [&](std::int64_t instant) { return localDate(instant, org.zone); };

  pdf::Document doc;
  doc.heading(label("title", lang) + " " + transactionNumber(r.number));
  std::vector<std::pair<std::string, std::string>> head = {
      {label("organisation", lang), org.name},
      {label("receipt", lang), r.number},
      {label("transaction", lang), transactionNumber(r.number)},
      {label("issued", lang), date(r.issuedAt)},
      {label("period", lang), r.periodStart && r.periodEnd ? date(*r.periodStart) + " – " + date(*r.periodEnd) : label("none", lang)},
      {label("plan", lang), r.planName.value_or(label("none", lang))},
  };
  // Appended after the fixed entries, so a receipt without a note gets no empty row while status
  // and currency still close the block.
  if (r.note) head.emplace_back(label("note", lang), *r.note);
  head.emplace_back(label("status", lang), statusText(r.status, lang));
  head.emplace_back(label("currency", lang), r.currency);
  doc.fields(head);

  doc.heading(label("lines", lang), 2);
  std::vector<std::vector<std::string>> rows;
  for (const auto& line : r.lines) {
    // The cells must keep the order of the columns declared below: description, quantity, unit,
    // amount.
    rows.push_back({lineText(line.key, line.params, lang), std::to_string(line.quantity), money(line.unitMinor), money(line.amountMinor)});
  }
  doc.table({{label("description", lang), false, 4}, {label("quantity", lang), true, 1}, {label("unit", lang), true, 1.6},
             {label("amount", lang), true, 1.6}},
            rows);
  doc.fields({{label("total", lang), money(r.amountMinor)},
              {label("paid", lang), money(r.paidMinor)},
              {label("balance", lang), money(r.balance())}});
  doc.creationDate(util::isoFromSeconds(r.issuedAt));
  return doc.render();
}

}  // namespace vorandell::billing
