#pragma once
// The notification machinery of one service process: the event hub, the notifier every producer
// uses, Web Push (which gets every notification that is not silenced), e-mail alerts, and one
// background thread that sends due and overdue notices and the daily digests (waking at the next notice,
// at the latest every tick, and at once when a save brings a notice forward), keeps open streams
// alive, closes the streams of sessions that ended, and deletes old read notifications.
#include <chrono>
#include <cstdint>

#include "app/settings.h"
#include "notify/event_hub.h"
#include "notify/notice_scheduler.h"
#include "notify/notifier.h"
#include "notify/user_mail.h"
#include "push/push_service.h"
#include "store/db.h"
#include "util/clocked_loop.h"

namespace vorandell::notify {

struct ServiceSettings {
  int tickSeconds = 15;
  int pingSeconds = 20;
  NoticeRules rules;
  std::size_t maxStreamsPerUser = 10;
  std::size_t streamQueueLimitBytes = 256 << 10;
};

class Service {
 public:
  Service(store::Database& database, const app::Settings& settings);
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  Notifier& notifier() { return notifier_; }
  EventHub& hub() { return hub_; }
  push::PushService& push() { return push_; }
  // Starts the background thread (not for route listings, which serve nothing).
  void start();
  // Makes the thread look again now (a notice was brought forward).
  void wake() { loop_.wake(); }

 private:
  std::chrono::milliseconds loopRound();
  void round(store::Connection& db);
  void keepStreams(store::Connection& db);

  store::Database& database_;
  ServiceSettings settings_;
  InProcessHub hub_;
  UserMailer mailer_;
  Notifier notifier_;
  push::PushService push_;
  // Only the loop's thread reads and moves these.
  std::chrono::steady_clock::time_point nextPing_;
  std::int64_t nextExpiry_ = 0;
  util::ClockedLoop loop_;  // last: its thread stops before the members it uses go
};

}  // namespace vorandell::notify
