#include "notify/notifier.h"

#include <map>

#include "notify/mail_alerts.h"
#include "notify/on_commit.h"
#include "notify/silencing.h"
#include "util/clock.h"
#include "util/crypto.h"

namespace vorandell::notify {

using nlohmann::json;

const char* const kNotificationColumns = "public_id, type, title, body, created_at, read_at, group_key, data";

json notificationJson(store::Statement& row, int first) {
  const auto readAt = row.optI64(first + 5);
  json data = json::parse(row.text(first + 7), nullptr, false);
  if (!data.is_object()) data = json::object();
  return {{"publicId", row.text(first)},
          {"type", row.text(first + 1)},
          {"title", row.text(first + 2)},
          {"body", row.optText(first + 3) ? json(*row.optText(first + 3)) : json(nullptr)},
          {"createdAt", util::isoFromSeconds(row.i64(first + 4))},
          {"readAt", readAt ? json(util::isoFromSeconds(*readAt)) : json(nullptr)},
          {"groupKey", row.optText(first + 6) ? json(*row.optText(first + 6)) : json(nullptr)},
          {"data", data}};
}

void Notifier::notify(store::Connection& db, const NewNotification& n) {
  const auto now = util::nowSeconds();
  json data = n.data;
  data["silenced"] = !n.itemAllowsDesktop || silencedFor(db, n.to.userId, n.type, now);
  const std::string publicId = util::newPublicId();
  db.run("INSERT INTO notifications (public_id, tenant_id, user_id, type, title, body, group_key, data, work_item_id, "
         "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
         publicId, n.to.tenantId, n.to.userId, n.type, n.title, n.body, n.groupKey, data.dump(), n.workItemId, now);
  json stored = {{"publicId", publicId},
                 {"type", n.type},
                 {"title", n.title},
                 {"body", n.body ? json(*n.body) : json(nullptr)},
                 {"createdAt", util::isoFromSeconds(now)},
                 {"readAt", nullptr},
                 {"groupKey", n.groupKey ? json(*n.groupKey) : json(nullptr)},
                 {"data", data}};
  publishOnCommit(db, n.to, "notification", stored);
  if (mailer_) mailAlert(*mailer_, db, n);
  // Decided now, in the writing transaction: the preference may change before the push goes out.
  if (listener_ && !data["silenced"].get<bool>() && wantsWebPush(db, n.to.userId)) {
    afterCommit(db, [listener = listener_, to = n.to, stored] { listener(to, stored); });
  }
}

void Notifier::dismissItemNotices(store::Connection& db, std::int64_t tenantId, std::int64_t workItemId) {
  std::map<std::int64_t, json> idsByUser;
  for (auto st = db.query("SELECT user_id, public_id FROM notifications WHERE tenant_id = ? AND work_item_id = ? AND "
                          "read_at IS NULL AND type IN ('reminder_due', 'task_due', 'reminder_overdue', 'task_overdue')",
                          tenantId, workItemId);
       st.step();) {
    idsByUser[st.i64(0)].push_back(st.text(1));
  }
  if (idsByUser.empty()) return;
  db.run("UPDATE notifications SET read_at = ? WHERE tenant_id = ? AND work_item_id = ? AND read_at IS NULL AND "
         "type IN ('reminder_due', 'task_due', 'reminder_overdue', 'task_overdue')",
         util::nowSeconds(), tenantId, workItemId);
  for (auto& [userId, ids] : idsByUser) {
    publishOnCommit(db, {tenantId, userId}, "dismissed", {{"publicIds", std::move(ids)}});
  }
}

void Notifier::publishOnCommit(store::Connection& db, const Recipient& to, const std::string& name, json data) {
  afterCommit(db, [&hub = hub_, to, name, data = std::move(data)] { hub.publish(to, name, data); });
}

void Notifier::noticeScheduled(store::Connection& db) {
  if (noticeListener_) afterCommit(db, noticeListener_);
}

}  // namespace vorandell::notify
