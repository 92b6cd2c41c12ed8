#pragma once
// Tells users about things: stores a notification for its recipient and, once the writing
// transaction commits, sends it to the recipient's open event streams and to whoever else listens
// (Web Push). Every producer (the notice scheduler, work-item changes) goes through here.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "notify/event_hub.h"
#include "store/db.h"

namespace vorandell::notify {

struct NewNotification {
  Recipient to;
  std::string type;  // reminder_due, task_assigned, …
  std::string title;
  std::optional<std::string> body;
  std::optional<std::string> groupKey;
  nlohmann::json data = nlohmann::json::object();  // target ids for the client
  std::optional<std::int64_t> workItemId;  // due and overdue notices, so the item can dismiss them
  bool itemAllowsDesktop = true;           // the item's own "notify on the desktop" switch
  bool itemAllowsEmail = true;             // the item's own "notify by e-mail" switch (due and overdue notices)
};

class UserMailer;

// The answer form of one stored row: {publicId, type, title, body, createdAt, readAt, groupKey, data}.
// Columns in this order: public_id, type, title, body, created_at, read_at, group_key, data.
extern const char* const kNotificationColumns;
nlohmann::json notificationJson(store::Statement& row, int first = 0);

class Notifier {
 public:
  // Called after commit with each stored notification that is not silenced, for a recipient who
  // asked for Web Push.
  using Listener = std::function<void(const Recipient&, const nlohmann::json& notification)>;

  explicit Notifier(EventHub& hub) : hub_(hub) {}
  EventHub& hub() { return hub_; }
  void setListener(Listener listener) { listener_ = std::move(listener); }
  void setNoticeListener(std::function<void()> listener) { noticeListener_ = std::move(listener); }
  // Due, overdue and assignment notifications are also mailed through `mailer` (notify/mail_alerts.h).
  void setMailer(const UserMailer* mailer) { mailer_ = mailer; }

  // Stores the notification in the caller's transaction.
  void notify(store::Connection& db, const NewNotification& n);
  // Marks the item's unread due and overdue notices read and tells each recipient's streams with
  // a `dismissed` event.
  void dismissItemNotices(store::Connection& db, std::int64_t tenantId, std::int64_t workItemId);
  // Sends `event: name` to the recipient's streams once the caller's transaction commits.
  void publishOnCommit(store::Connection& db, const Recipient& to, const std::string& name, nlohmann::json data);
  // An item's next notice was brought forward: the scheduler looks again once this commits.
  void noticeScheduled(store::Connection& db);

 private:
  EventHub& hub_;
  Listener listener_;
  std::function<void()> noticeListener_;
  const UserMailer* mailer_ = nullptr;
};

}  // namespace vorandell::notify
