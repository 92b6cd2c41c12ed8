#pragma once
// The receipt document: A4, in the organisation's language, dates in its time zone. Its creation
// date is the receipt's issue instant, so the same receipt always gives the same bytes.
#include <string>

#include "billing/receipts.h"
#include "billing/subscription.h"

namespace vorandell::billing {

std::string receiptPdf(const Receipt& receipt, const Organisation& organisation);

}  // namespace vorandell::billing
