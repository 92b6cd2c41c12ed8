#include "notify/user_mail.h"

#include "billing/email_quota.h"
#include "mail/preference_tokens.h"
#include "notify/on_commit.h"
#include "notify/texts.h"
#include "util/log.h"

namespace vorandell::notify {

UserMailer::UserMailer(std::filesystem::path outboxFolder, std::string appUrl)
    : outbox_(std::move(outboxFolder)), appUrl_(std::move(appUrl)) {}

std::optional<Addressee> UserMailer::addressee(store::Connection& db, std::int64_t userId) const {
  auto st = db.query("SELECT email FROM users WHERE id = ? AND status = 1 AND "
                     "COALESCE(json_extract(preferences_json, '$.emailNotifications'), 1) <> 0",
                     userId);
  if (!st.step()) return std::nullopt;
  return Addressee{st.text(0), languageOf(db, userId)};
}

void UserMailer::sendAfterCommit(store::Connection& db, std::int64_t userId, mail::Mail message) const {
  auto owner = db.query("SELECT tenant_id FROM users WHERE id = ?", userId);
  if (!owner.step()) return;
  const auto tenantId = owner.i64(0);
  // Counted against the organisation's outbound allowance before it is written; refused, it is not.
  if (!billing::reserveOutboundMail(db, tenantId, 1, message.kind)) return;
  message.preferencesLink = mail::preferencesLink(db, appUrl_, userId);
  afterCommit(db, [&outbox = outbox_, message = std::move(message), tenantId] {
    bool written = false;
    try {
      outbox.send(message);
      written = true;
    } catch (const std::exception& e) {
      util::logLine(std::string("error: mail: ") + e.what());
    }
    billing::settleOutboundMailLater(tenantId, 1, written ? 1 : 0);
  });
}

std::string oneLine(const std::string& text) {
  std::string out = text;
  for (auto& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  }
  return out;
}

}  // namespace vorandell::notify
