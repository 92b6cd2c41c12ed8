#pragma once
// The outbound e-mail quota of an organisation's period: alerts, digests and scheduled reports
// count one per recipient. A mail is reserved before it is written to the outbox and counted as
// used once written; while the organisation is past due, or the period's allowance (plan plus
// purchased blocks) is taken, it is not written at all (the refusal is logged). Security mail
// (sign-in, verification, invitations, passwords) never passes through here.
#include <cstdint>
#include <string>

#include "store/db.h"

namespace vorandell::billing {

// Reserves `count` mails for the organisation in the caller's transaction; false (and logged) when
// they may not be sent. Always true when no billing is installed (a route listing, unit tests).
bool reserveOutboundMail(store::Connection& db, std::int64_t tenantId, std::int64_t count, const std::string& kind);
// In the caller's transaction: `reserved` mails leave the reservation, of which `sent` were written.
void settleOutboundMail(store::Connection& db, std::int64_t tenantId, std::int64_t reserved, std::int64_t sent);
// The same, from work that runs after a commit and may not use the connection: recorded in memory
// and written to the store at the next quota look.
void settleOutboundMailLater(std::int64_t tenantId, std::int64_t reserved, std::int64_t sent);
// Writes the settlements recorded by settleOutboundMailLater, in a transaction of its own (the
// scheduler and summary reads call it outside any other, so a rolled-back caller never loses one).
void applyLateSettlements(store::Connection& db);

}  // namespace vorandell::billing
