#pragma once
// E-mail alerts: a due, overdue or assignment notification also goes to the recipient's mailbox
// (kind `alert`: the item's title, what happened, a link to the item and the preference links),
// unless they turned e-mail off or, for due and overdue notices, the item's own e-mail switch is
// off. Do-not-disturb does not hold mail back: it silences sound, desktop and push only.
#include "notify/notifier.h"
#include "notify/user_mail.h"

namespace vorandell::notify {

// The notification types that are also mailed.
bool isMailedType(const std::string& type);

// Called by the notifier in the notification's transaction.
void mailAlert(const UserMailer& mailer, store::Connection& db, const NewNotification& n);

}  // namespace vorandell::notify
