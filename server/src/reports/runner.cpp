/*
 * Produces one scheduled report, mails it and writes the result to the schedule's row. runSchedule
 * opens a transaction and calls mailReport, which reads the owner afresh, narrows the recipients,
 * builds the PDF, reserves mail allowance and hands the outbox one message per recipient. A
 * Refusal thrown on the way carries wording meant for last_error; a std::exception is logged in
 * detail and stored under a general message. Either way the run is recorded as failed and the
 * transaction is still committed.
 */
#include "reports/runner.h"

#include <algorithm>

#include "billing/email_quota.h"
#include "mail/preference_tokens.h"
#include "reports/entitlement.h"
#include "reports/report.h"
#include "util/log.h"

namespace vorandell::reports {

namespace {

// Not derived from std::exception, so runSchedule needs its own handler for it; the message
// reaches last_error unchanged.
struct Refusal {
  std::string message;
};

// The recipients the owner may still mail; addresses no longer allowed are dropped.
std::vector<std::string> stillAllowed(store::TenantScope& tenant, const Owner& owner, const std::vector<std::string>& wanted) {
  // Addresses are compared exactly, so one that differs only in case is dropped. Order and
  // duplicates in `wanted` carry over.
  const auto allowed = allowedRecipients(tenant, owner.principal, owner.email);
  std::vector<std::string> out;
  for (const auto& address : wanted) {
    if (std::find(allowed.begin(), allowed.end(), address) != allowed.end()) out.push_back(address);
  }
  return out;
}

std::string organisationName(store::TenantScope& tenant) {
  auto st = tenant.query("SELECT name FROM tenants WHERE id = :tenant");
  return st.step() ? st.text(0) : "";
}

int mailReport(store::Connection& db, const Mailer& mailer, const Schedule& schedule, std::int64_t now) {
  const auto owner = ownerNow(db, schedule.userId, schedule.tenantId);
  if (!owner) throw Refusal{"The schedule's owner is no longer an active user of the organisation"};
  store::TenantScope tenant(db, schedule.tenantId);
  const auto recipients = stillAllowed(tenant, *owner, schedule.recipients);
  if (recipients.empty()) throw Refusal{"None of the recipients may receive this report any more"};

  // The request points into the local `owner`, which must therefore outlive the buildReport call.
  ReportRequest request{.reportType = schedule.reportType, .owner = &*owner, .zone = schedule.cadence.zone, .now = now};
  if (schedule.reportType == "overview") {
    // A missing or unrecognised scope name is read as Personal, and mayRead then checks that
    // fallback like any other scope.
    const auto scope = dashboard::scopeNamed(schedule.scope.value_or("personal")).value_or(dashboard::Scope::Personal);
    if (!dashboard::mayRead(owner->principal, scope)) {
      throw Refusal{"The schedule's owner may no longer report on the scope \"" + schedule.scope.value_or("") + "\""};
    }
    request.scope = scope;
  }
  request.organisation = organisationName(tenant);
  request.language = reportLanguage(tenant, schedule.userId);
  const auto report = buildReport(tenant, request);

  const auto subject = label(request.language, "mail.subject") + schedule.name;
  const auto text = schedule.name + "\n" + report.title + " — " + request.organisation + "\n\n" +
                    label(request.language, "mail.attached") + " " + report.fileName;
  // One mail per recipient, each counted against the organisation's outbound allowance first.
  if (!billing::reserveOutboundMail(db, schedule.tenantId, static_cast<std::int64_t>(recipients.size()), "scheduled_report")) {
    throw Refusal{"Outbound e-mail is blocked for the organisation (payment past due or the period's allowance used up)"};
  }
  // Counts the sends that returned, so settling can compare it with the reservation: with 5
  // recipients and the third send throwing, it is told 5 and 2.
  int written = 0;
  try {
    for (const auto& to : recipients) {
      mail::Mail message{.to = to, .subject = subject, .kind = "scheduled_report", .link = mailer.appUrl + "/reports", .text = text};
      auto user = db.query("SELECT id FROM users WHERE email = ? AND status = 1", to);
      if (user.step()) message.preferencesLink = mail::preferencesLink(db, mailer.appUrl, user.i64(0));
      message.attachments.push_back({report.fileName, "application/pdf", report.pdf});
      mailer.outbox.send(message);
      ++written;
    }
  } catch (...) {
    // Settled before rethrowing, because runSchedule commits after catching a std::exception and
    // the settlement then stays with the failed run.
    billing::settleOutboundMail(db, schedule.tenantId, static_cast<std::int64_t>(recipients.size()), written);
    throw;
  }
  billing::settleOutboundMail(db, schedule.tenantId, static_cast<std::int64_t>(recipients.size()), written);
  return written;
}

}  // namespace

RunOutcome runSchedule(store::Connection& db, const Mailer& mailer, const Schedule& schedule, std::int64_t now) {
  RunOutcome outcome;
  store::Transaction tx(db);
  try {
    outcome.recipients = mailReport(db, mailer, schedule, now);
    outcome.sent = true;
  } catch (const Refusal& refusal) {
    outcome.message = refusal.message;
  } catch (const std::exception& e) {
    util::logLine("error: report schedule " + schedule.publicId + ": " + e.what());
    outcome.message = "The report could not be produced";
  }
  if (!outcome.sent) util::logLine("report schedule " + schedule.publicId + ": not sent: " + outcome.message);
  // A successful run binds null to last_error, which clears the message of an earlier failure.
  // last_run_at is the `now` passed in, not the time mailing ended.
  db.run("UPDATE report_schedules SET last_run_at = ?, last_run_status = ?, last_error = ? WHERE id = ?", now,
         outcome.sent ? "sent" : "failed", outcome.sent ? std::optional<std::string>() : std::optional(outcome.message),
         schedule.id);
  tx.commit();
  return outcome;
}

}  // namespace vorandell::reports
