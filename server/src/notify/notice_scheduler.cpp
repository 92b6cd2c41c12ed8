#include "notify/notice_scheduler.h"

#include <algorithm>

#include "notify/texts.h"
#include "work/notice.h"

namespace vorandell::notify {

using nlohmann::json;

namespace {

constexpr const char* kOpen = "('todo', 'in_progress', 'pending')";
// Notices handled per transaction; a full batch is followed at once by the next.
constexpr int kBatch = 500;

struct DueItem {
  std::int64_t id, tenantId;
  std::string publicId, kind, title;
  std::optional<std::int64_t> dueAt;
  std::int64_t noticeAt;
  work::NoticeSettings settings;
  std::int64_t recipient;
  bool desktop;
  bool email;
  bool alreadySent;
  std::optional<std::int64_t> snoozedUntil;  // the recipient snoozed the item in their inbox until then
};

json targetOf(const std::string& kind, const std::string& publicId) {
  return {{kind == "task" ? "taskPublicId" : "reminderPublicId", publicId}};
}

NewNotification noticeFor(const std::string& type, std::int64_t tenantId, std::int64_t recipient,
                          std::int64_t itemId, const std::string& kind, const std::string& publicId,
                          const std::string& title, bool desktop, bool email, std::string body) {
  return {.to = {tenantId, recipient},
          .type = type,
          .title = title,
          .body = std::move(body),
          .groupKey = type + ":" + publicId,
          .data = targetOf(kind, publicId),
          .workItemId = itemId,
          .itemAllowsDesktop = desktop,
          .itemAllowsEmail = email};
}

std::vector<DueItem> dueItems(store::Connection& db, std::int64_t now) {
  std::vector<DueItem> items;
  for (auto st = db.query(
           "SELECT w.id, w.tenant_id, w.public_id, w.kind, w.title, w.due_at, w.next_notice_at, w.notify_lead_minutes, "
           "w.notify_override, w.notify_at, w.notify_repeat_minutes, COALESCE(w.assignee_id, w.created_by), "
           "w.notify_desktop, s.last_notice_at, s.last_notice_due_at, m.snoozed_until, w.notify_email FROM work_items w "
           "LEFT JOIN notice_state s ON s.work_item_id = w.id "
           "LEFT JOIN inbox_marks m ON m.work_item_id = w.id AND m.user_id = COALESCE(w.assignee_id, w.created_by) "
           "WHERE w.next_notice_at IS NOT NULL AND w.next_notice_at <= ? AND w.status IN " + std::string(kOpen) +
               " ORDER BY w.next_notice_at LIMIT ?",
           now, kBatch);
       st.step();) {
    DueItem item{.id = st.i64(0),
                 .tenantId = st.i64(1),
                 .publicId = st.text(2),
                 .kind = st.text(3),
                 .title = st.text(4),
                 .dueAt = st.optI64(5),
                 .noticeAt = st.i64(6),
                 .settings = {.dueAt = st.optI64(5),
                              .leadMinutes = st.optI64(7),
                              .override = st.boolean(8),
                              .customAt = st.optI64(9),
                              .repeatMinutes = st.optI64(10),
                              .open = true},
                 .recipient = st.i64(11),
                 .desktop = st.boolean(12),
                 .email = st.boolean(16),
                 .alreadySent = false,
                 .snoozedUntil = st.optI64(15)};
    // A save in the same second as a sent notice computes that instant again; it is not resent.
    const auto lastAt = st.optI64(13);
    item.alreadySent = lastAt && *lastAt >= item.noticeAt && st.optI64(14) == item.dueAt;
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace

int sendDueNotices(store::Connection& db, Notifier& notifier, std::int64_t now) {
  int sent = 0;
  for (;;) {
    store::Transaction tx(db);
    const auto items = dueItems(db, now);
    for (const auto& item : items) {
      // A snooze holds the recipient's notices back; those that fall inside it become one notice
      // when it ends.
      if (item.snoozedUntil && *item.snoozedUntil > now) {
        db.run("UPDATE work_items SET next_notice_at = ? WHERE id = ?", *item.snoozedUntil, item.id);
        continue;
      }
      if (!item.alreadySent) {
        const std::string type = item.kind == "task" ? "task_due" : "reminder_due";
        const auto language = languageOf(db, item.recipient);
        const auto body = dueBody(language, item.dueAt.value_or(item.noticeAt) - std::max(item.noticeAt, now));
        notifier.notify(db, noticeFor(type, item.tenantId, item.recipient, item.id, item.kind, item.publicId,
                                      item.title, item.desktop, item.email, body));
        ++sent;
      }
      // Re-notices missed while the service was down collapse into the one just sent.
      const auto next = work::nextNoticeAt(item.settings, std::max(item.noticeAt, now) + 1);
      db.run("UPDATE work_items SET next_notice_at = ? WHERE id = ?", next, item.id);
      db.run("INSERT INTO notice_state (work_item_id, last_notice_at, last_notice_due_at) VALUES (?, ?, ?) "
             "ON CONFLICT (work_item_id) DO UPDATE SET last_notice_at = excluded.last_notice_at, "
             "last_notice_due_at = excluded.last_notice_due_at",
             item.id, item.noticeAt, item.dueAt);
    }
    tx.commit();
    if (static_cast<int>(items.size()) < kBatch) return sent;
  }
}

namespace {

constexpr const char* kOverdueScan = "overdue";

// Where the overdue scan stands; on the very first run it starts now, so existing overdue work is
// not announced all at once.
std::int64_t overdueDoneUntil(store::Connection& db, std::int64_t cutoff) {
  auto st = db.query("SELECT done_until FROM scheduler_progress WHERE name = ?", kOverdueScan);
  if (st.step()) return st.i64(0);
  db.run("INSERT INTO scheduler_progress (name, done_until) VALUES (?, ?)", kOverdueScan, cutoff);
  return cutoff;
}

}  // namespace

int sendOverdueNotices(store::Connection& db, Notifier& notifier, std::int64_t now, const NoticeRules& rules) {
  const std::int64_t cutoff = now - rules.overdueGraceSeconds;
  store::Transaction tx(db);
  const auto doneUntil = overdueDoneUntil(db, cutoff);
  if (cutoff <= doneUntil) {
    tx.commit();
    return 0;
  }
  struct Late {
    std::int64_t id, tenantId, dueAt, recipient;
    std::string publicId, kind, title;
    bool desktop, email;
  };
  std::vector<Late> late;
  for (auto st = db.query("SELECT w.id, w.tenant_id, w.due_at, COALESCE(w.assignee_id, w.created_by), w.public_id, w.kind, "
                          "w.title, w.notify_desktop, w.notify_email FROM work_items w LEFT JOIN notice_state s ON s.work_item_id = w.id "
                          "WHERE w.due_at > ? AND w.due_at <= ? AND w.status IN " + std::string(kOpen) +
                              " AND (s.overdue_due_at IS NULL OR s.overdue_due_at <> w.due_at)",
                          doneUntil, cutoff);
       st.step();) {
    late.push_back({st.i64(0), st.i64(1), st.i64(2), st.i64(3), st.text(4), st.text(5), st.text(6), st.boolean(7), st.boolean(8)});
  }
  for (const auto& item : late) {
    const std::string type = item.kind == "task" ? "task_overdue" : "reminder_overdue";
    notifier.notify(db, noticeFor(type, item.tenantId, item.recipient, item.id, item.kind, item.publicId, item.title,
                                  item.desktop, item.email, dueBody(languageOf(db, item.recipient), item.dueAt - now)));
    db.run("INSERT INTO notice_state (work_item_id, overdue_due_at) VALUES (?, ?) "
           "ON CONFLICT (work_item_id) DO UPDATE SET overdue_due_at = excluded.overdue_due_at",
           item.id, item.dueAt);
  }
  db.run("UPDATE scheduler_progress SET done_until = ? WHERE name = ?", cutoff, kOverdueScan);
  tx.commit();
  return static_cast<int>(late.size());
}

std::optional<std::int64_t> nextNoticeWork(store::Connection& db, std::int64_t now, const NoticeRules& rules) {
  std::optional<std::int64_t> next;
  auto notices = db.query("SELECT MIN(next_notice_at) FROM work_items WHERE next_notice_at IS NOT NULL AND status IN " +
                          std::string(kOpen));
  if (notices.step() && !notices.isNull(0)) next = notices.i64(0);
  auto dues = db.query("SELECT MIN(due_at) FROM work_items WHERE due_at IS NOT NULL AND due_at > ? AND status IN " +
                           std::string(kOpen),
                       now - rules.overdueGraceSeconds);
  if (dues.step() && !dues.isNull(0)) {
    const auto overdueAt = dues.i64(0) + rules.overdueGraceSeconds;
    next = next ? std::min(*next, overdueAt) : overdueAt;
  }
  return next;
}

}  // namespace vorandell::notify
