#pragma once
// Mail the service writes on its own to a user (alerts, the daily digest): only to an active user
// who has not turned e-mail off, in their language, with their mail-preference and unsubscribe
// links, and only once the transaction that decided to send it commits.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "mail/outbox.h"
#include "store/db.h"

namespace vorandell::notify {

struct Addressee {
  std::string email;
  std::string language;  // "es" or "en"
};

class UserMailer {
 public:
  UserMailer(std::filesystem::path outboxFolder, std::string appUrl);

  // The user's address and language, when the user is active and `emailNotifications` is not false.
  std::optional<Addressee> addressee(store::Connection& db, std::int64_t userId) const;
  // Adds the user's preference link (its token is written in the caller's transaction) and writes
  // the mail to the outbox once that transaction commits. The mail counts against the
  // organisation's outbound e-mail allowance and is dropped (logged) when that refuses it.
  void sendAfterCommit(store::Connection& db, std::int64_t userId, mail::Mail mail) const;
  // An address of the web client.
  std::string appLink(const std::string& path) const { return appUrl_ + path; }

 private:
  mutable mail::Outbox outbox_;
  std::string appUrl_;
};

// `text` on one line: control characters (a line break in a title) become spaces, so a subject
// can never carry a header of its own.
std::string oneLine(const std::string& text);

}  // namespace vorandell::notify
