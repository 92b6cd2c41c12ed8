#pragma once
// The daily digest: one mail a day (kind `digest`) listing the user's overdue open items, the items
// due during the rest of their local day, and the assignments made since the last digest. It goes
// to users with e-mail and the digest on, at the first instant of their local day whose hour is at
// least `digestHour` (the night the clocks skip that hour, at the hour after it; the night they
// repeat it, the first time round), and only when something is pending. The local date of the last
// digest is stored, and a date that is not later never gets another, so restarts and a clock set
// back never send one twice.
#include <cstdint>

#include "notify/user_mail.h"
#include "store/db.h"

namespace vorandell::notify {

// Mails the digests due at `now`; answers how many went out.
int sendDigests(store::Connection& db, const UserMailer& mailer, std::int64_t now);

}  // namespace vorandell::notify
