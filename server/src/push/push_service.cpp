#include "push/push_service.h"

#include <curl/curl.h>

#include "notify/deep_link.h"
#include "push/payload.h"
#include "push/sender.h"
#include "util/clock.h"
#include "util/crypto.h"
#include "util/log.h"

namespace vorandell::push {

using nlohmann::json;

namespace {

// Queued pushes beyond this are dropped: the notifications themselves are stored and listed.
constexpr std::size_t kQueueLimit = 10000;

}  // namespace

json pushMessageFor(const json& notification) {
  const auto deeplink = notify::deepLinkOf(notification.value("data", json::object()));
  const auto groupKey = notification.value("groupKey", json());
  const std::string tag = groupKey.is_string() ? groupKey.get<std::string>()
                                               : notification.value("type", "") + ":" + notification.value("publicId", "");
  return {{"title", notification.value("title", "")},
          {"body", notification.value("body", json())},
          {"deeplink", deeplink.empty() ? json(nullptr) : json(deeplink)},
          {"tag", "voran:" + tag}};
}

PushService::PushService(const app::Settings& settings, store::Database& database)
    : database_(database), testHosts_(settings.pushTestHosts) {
  if (!settings.webPush) return;
  curl_global_init(CURL_GLOBAL_DEFAULT);
  vapid_ = Vapid::loadOrCreate(settings.dataDir / "keys");
  subject_ = settings.appUrl.rfind("https://", 0) == 0 ? settings.appUrl : "mailto:push@" + settings.mailDomain;
}

PushService::~PushService() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wakeUp_.notify_all();
  if (thread_.joinable()) thread_.join();
}

int PushService::sendToUser(store::Connection& db, std::int64_t userId, const json& message, const std::string& urgency) {
  if (!vapid_) return 0;
  struct Target {
    std::int64_t id;
    std::string endpoint, p256dh, auth;
  };
  std::vector<Target> targets;
  for (auto st = db.query("SELECT id, endpoint, p256dh, auth FROM push_subscriptions WHERE user_id = ?", userId); st.step();) {
    Target t{st.i64(0), st.text(1), {}, {}};
    if (util::base64UrlDecode(st.text(2), t.p256dh) && util::base64UrlDecode(st.text(3), t.auth)) targets.push_back(t);
  }
  const SendOptions options{.vapid = *vapid_, .subject = subject_, .testHosts = testHosts_};
  int delivered = 0;
  for (const auto& t : targets) {
    const auto body = encryptPayload(message.dump(), {t.p256dh, t.auth});
    switch (sendPush(t.endpoint, body, urgency, options)) {
      case Outcome::Delivered:
        ++delivered;
        db.run("UPDATE push_subscriptions SET last_success_at = ? WHERE id = ?", util::nowSeconds(), t.id);
        break;
      case Outcome::Gone:
        db.run("DELETE FROM push_subscriptions WHERE id = ?", t.id);
        break;
      case Outcome::Failed:
        break;
    }
  }
  return delivered;
}

void PushService::queueNotification(const notify::Recipient& to, const json& notification) {
  if (!vapid_) return;
  {
    std::lock_guard lock(mutex_);
    if (queue_.size() >= kQueueLimit) return;
    queue_.emplace_back(to, notification);
  }
  wakeUp_.notify_all();
}

void PushService::start() {
  if (vapid_) thread_ = std::thread([this] { run(); });
}

void PushService::run() {
  auto& db = database_.connection();
  for (;;) {
    std::pair<notify::Recipient, json> next;
    {
      std::unique_lock lock(mutex_);
      wakeUp_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      next = std::move(queue_.front());
      queue_.pop_front();
    }
    try {
      const std::string type = next.second.value("type", "");
      const bool critical = type == "reminder_overdue" || type == "task_overdue";
      sendToUser(db, next.first.userId, pushMessageFor(next.second), critical ? "high" : "normal");
    } catch (const std::exception& e) {
      util::logLine(std::string("error: push: ") + e.what());
    }
  }
}

}  // namespace vorandell::push
