#include "notify/mail_alerts.h"

#include <map>
#include <utility>

#include "notify/deep_link.h"

namespace vorandell::notify {

namespace {

bool isItemNotice(const std::string& type) {
  return type == "reminder_due" || type == "task_due" || type == "reminder_overdue" || type == "task_overdue";
}

// {Spanish, English} subject lead for each mailed type.
const std::map<std::string, std::pair<std::string, std::string>>& subjectLeads() {
  static const std::map<std::string, std::pair<std::string, std::string>> leads = {
      {"reminder_due", {"Recordatorio", "Reminder"}},
      {"task_due", {"Tarea por vencer", "Task due"}},
      {"reminder_overdue", {"Recordatorio vencido", "Overdue reminder"}},
      {"task_overdue", {"Tarea vencida", "Overdue task"}},
      {"reminder_assigned", {"Nuevo recordatorio asignado", "Reminder assigned to you"}},
      {"task_assigned", {"Nueva tarea asignada", "Task assigned to you"}},
  };
  return leads;
}

}  // namespace

bool isMailedType(const std::string& type) { return subjectLeads().count(type) > 0; }

void mailAlert(const UserMailer& mailer, store::Connection& db, const NewNotification& n) {
  if (!isMailedType(n.type)) return;
  if (isItemNotice(n.type) && !n.itemAllowsEmail) return;
  const auto to = mailer.addressee(db, n.to.userId);
  if (!to) return;
  const bool en = to->language == "en";
  const auto& lead = subjectLeads().at(n.type);
  const std::string path = deepLinkOf(n.data);
  const std::string link = path.empty() ? mailer.appLink("/") : mailer.appLink(path);
  std::string text = n.title + "\n";
  if (n.body) text += *n.body + "\n";
  text += (en ? "\nOpen it: " : "\nÁbrelo aquí: ") + link;
  mailer.sendAfterCommit(db, n.to.userId,
                         {.to = to->email,
                          .subject = oneLine((en ? lead.second : lead.first) + ": " + n.title),
                          .kind = "alert",
                          .link = link,
                          .text = text});
}

}  // namespace vorandell::notify
