#pragma once
// Invitations into an organisation: created by its administrators (the users resource), previewed
// and accepted from the e-mailed link. The token is stored only as a hash.
#include <cstdint>
#include <optional>
#include <string>

#include "mail/outbox.h"
#include "store/db.h"

namespace vorandell::auth {

struct NewInvitation {
  std::int64_t tenantId = 0;
  std::optional<std::int64_t> invitedBy;
  std::string email;  // normalised by the caller
  std::optional<std::string> name;
  std::string role;
};

// Records the invitation and e-mails `appUrl`/invite?token=…; returns the invitation's public id.
// Throws HttpError 409 EMAIL_TAKEN when the address already has an account.
std::string createInvitation(store::Connection& db, mail::Outbox& outbox, const std::string& appUrl,
                             const NewInvitation& invitation);

}  // namespace vorandell::auth
