#include "auth/invitations.h"

#include "api/errors.h"
#include "auth/tokens.h"
#include "util/clock.h"
#include "util/crypto.h"

namespace vorandell::auth {

std::string createInvitation(store::Connection& db, mail::Outbox& outbox, const std::string& appUrl,
                             const NewInvitation& invitation) {
  if (db.query("SELECT 1 FROM users WHERE email = ?", invitation.email).step()) {
    throw api::conflict("EMAIL_TAKEN", "An account with this e-mail address already exists");
  }
  auto tenant = db.query("SELECT name FROM tenants WHERE id = ?", invitation.tenantId);
  if (!tenant.step()) throw api::notFound("Organisation not found");
  const std::string organisation = tenant.text(0);
  const std::string token = util::randomToken(32);
  const std::string publicId = util::newPublicId();
  const auto now = util::nowSeconds();
  db.run("INSERT INTO invitations (public_id, tenant_id, email, name, role, token_hash, invited_by, created_at, expires_at) "
         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
         publicId, invitation.tenantId, invitation.email, invitation.name, invitation.role, tokenHash(token),
         invitation.invitedBy, now, now + kInvitationTtl);
  const std::string link = appUrl + "/invite?token=" + token;
  outbox.send({.to = invitation.email,
               .subject = "Invitación a " + organisation + " en VORANDELL / Invitation to " + organisation,
               .kind = "invitation",
               .link = link,
               .text = "Te invitaron a unirte a " + organisation + ". Acepta la invitación en: " + link +
                       "\n\nYou were invited to join " + organisation + ". Accept the invitation at: " + link +
                       "\n\nEl enlace caduca en 7 días. / The link expires in 7 days."});
  return publicId;
}

}  // namespace vorandell::auth
