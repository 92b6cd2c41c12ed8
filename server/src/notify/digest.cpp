#include "notify/digest.h"

#include <optional>
#include <string>
#include <vector>

#include "inbox/day_window.h"
#include "notify/local_time.h"
#include "util/log.h"

namespace vorandell::notify {

namespace {

constexpr const char* kOpen = "('todo', 'in_progress', 'pending')";
// Items named per section; the count says how many there are in all.
constexpr int kListed = 20;
constexpr std::int64_t kFirstDigestLookBack = 24 * 3600;

struct Subscriber {
  std::int64_t id, tenantId;
  int hour;
  std::optional<std::string> lastDate;
  std::optional<std::int64_t> lastAt;
};

struct Section {
  int count = 0;
  std::vector<std::string> titles;
  void add(std::string title) {
    if (count++ < kListed) titles.push_back(oneLine(title));
  }
};

std::vector<Subscriber> subscribers(store::Connection& db) {
  std::vector<Subscriber> out;
  for (auto st = db.query("SELECT id, tenant_id, COALESCE(json_extract(preferences_json, '$.digestHour'), 7), "
                          "last_digest_date, last_digest_at FROM users WHERE status = 1 AND "
                          "json_extract(preferences_json, '$.digestEnabled') = 1 AND "
                          "COALESCE(json_extract(preferences_json, '$.emailNotifications'), 1) <> 0");
       st.step();) {
    out.push_back({st.i64(0), st.i64(1), static_cast<int>(st.i64(2)), st.optText(3), st.optI64(4)});
  }
  return out;
}

// Open items whose notices go to the user (the assignee, else the creator) due in [from, to).
Section dueBetween(store::Connection& db, const Subscriber& s, std::optional<std::int64_t> from, std::int64_t to) {
  Section section;
  for (auto st = db.query("SELECT title FROM work_items WHERE tenant_id = ? AND COALESCE(assignee_id, created_by) = ? AND "
                          "status IN " + std::string(kOpen) + " AND due_at IS NOT NULL AND due_at >= ? AND due_at < ? "
                          "ORDER BY due_at, id",
                          s.tenantId, s.id, from.value_or(INT64_MIN), to);
       st.step();) {
    section.add(st.text(0));
  }
  return section;
}

// Items assigned to the user, and assignments given to them, since `since`.
Section assignedSince(store::Connection& db, const Subscriber& s, std::int64_t since) {
  Section section;
  for (auto st = db.query("SELECT title FROM notifications WHERE tenant_id = ? AND user_id = ? AND created_at > ? AND "
                          "type IN ('task_assigned', 'reminder_assigned') "
                          "UNION ALL SELECT w.title FROM assignments a JOIN work_items w ON w.id = a.work_item_id "
                          "WHERE a.tenant_id = ? AND a.assignee_id = ? AND a.created_at > ? AND "
                          "(a.created_by IS NULL OR a.created_by <> a.assignee_id)",
                          s.tenantId, s.id, since, s.tenantId, s.id, since);
       st.step();) {
    section.add(st.text(0));
  }
  return section;
}

std::string digestText(const std::string& language, const Section& overdue, const Section& today,
                       const Section& assigned, const std::string& link) {
  const bool en = language == "en";
  std::string text = en ? "Here is what is waiting for you today.\n" : "Esto es lo que tienes pendiente hoy.\n";
  const auto list = [&](const std::string& heading, const Section& section) {
    if (section.count == 0) return;
    text += "\n" + heading + " (" + std::to_string(section.count) + "):\n";
    for (const auto& title : section.titles) text += "- " + title + "\n";
    if (section.count > static_cast<int>(section.titles.size())) {
      text += (en ? "- … and " : "- … y ") + std::to_string(section.count - section.titles.size()) + (en ? " more\n" : " más\n");
    }
  };
  list(en ? "Overdue" : "Vencidos", overdue);
  list(en ? "Due today" : "Para hoy", today);
  list(en ? "New assignments" : "Nuevas asignaciones", assigned);
  return text + (en ? "\nOpen VORANDELL: " : "\nAbrir VORANDELL: ") + link;
}

// One user's digest, in its own transaction; answers whether a mail went out.
bool digestFor(store::Connection& db, const UserMailer& mailer, const Subscriber& s, std::int64_t now) {
  const auto zone = userZone(db, s.id);
  const auto local = localTimeOf(now, zone);
  if (local.hour < s.hour || (s.lastDate && *s.lastDate >= local.date)) return false;
  store::Transaction tx(db);
  const auto overdue = dueBetween(db, s, std::nullopt, now);
  const auto today = dueBetween(db, s, now, inbox::dayWindow(now, zone).tomorrow);
  const auto assigned = assignedSince(db, s, s.lastAt.value_or(now - kFirstDigestLookBack));
  // The day is settled either way: nothing pending at the hour means no digest today.
  db.run("UPDATE users SET last_digest_date = ? WHERE id = ?", local.date, s.id);
  const auto to = mailer.addressee(db, s.id);
  const bool pending = overdue.count + today.count + assigned.count > 0;
  if (pending && to) {
    db.run("UPDATE users SET last_digest_at = ? WHERE id = ?", now, s.id);
    const std::string link = mailer.appLink("/");
    mailer.sendAfterCommit(db, s.id,
                           {.to = to->email,
                            .subject = to->language == "en" ? "Your daily summary" : "Tu resumen diario",
                            .kind = "digest",
                            .link = link,
                            .text = digestText(to->language, overdue, today, assigned, link)});
  }
  tx.commit();
  return pending && to;
}

}  // namespace

int sendDigests(store::Connection& db, const UserMailer& mailer, std::int64_t now) {
  int sent = 0;
  for (const auto& subscriber : subscribers(db)) {
    // One user's fault (a broken row) never holds back everyone else's digest.
    try {
      sent += digestFor(db, mailer, subscriber, now) ? 1 : 0;
    } catch (const std::exception& e) {
      util::logLine(std::string("error: digest: ") + e.what());
    }
  }
  return sent;
}

}  // namespace vorandell::notify
