#pragma once
// One run of a schedule: its owner's rights are checked again as they are now (an owner who was
// deactivated, lost the scope, or may no longer mail an address gets a failed run, recorded), then
// the report is built and mailed with the PDF attached, one mail per recipient.
#include <cstdint>
#include <string>

#include "mail/outbox.h"
#include "reports/schedule.h"
#include "store/db.h"

namespace vorandell::reports {

struct RunOutcome {
  bool sent = false;
  std::string message;       // why it failed; empty when sent
  int recipients = 0;        // mails written
};

struct Mailer {
  mail::Outbox& outbox;
  std::string appUrl;  // for the reader's mail-preference link and the reports screen link
};

// Builds and mails the report, then records the outcome on the schedule (last run, status, error).
RunOutcome runSchedule(store::Connection& db, const Mailer& mailer, const Schedule& schedule, std::int64_t now);

}  // namespace vorandell::reports
