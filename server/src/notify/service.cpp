#include "notify/service.h"

#include <algorithm>
#include <chrono>

#include "notify/digest.h"
#include "util/clock.h"
#include "util/log.h"

namespace vorandell::notify {

namespace {

constexpr std::int64_t kReadKeptSeconds = 30 * 86400;

// Sessions that ended (signed out, revoked, user deactivated) lose their streams.
bool sessionActive(store::Connection& db, std::int64_t sessionId) {
  return db.query("SELECT 1 FROM session_families f JOIN users u ON u.id = f.user_id WHERE f.id = ? AND "
                  "f.revoked_at IS NULL AND u.status = 1",
                  sessionId)
      .step();
}

ServiceSettings settingsFrom(const app::Settings& settings) {
  return {.tickSeconds = settings.noticeTick,
          .pingSeconds = settings.streamPing,
          .rules = {.overdueGraceSeconds = settings.overdueGraceMinutes * 60LL}};
}

}  // namespace

Service::Service(store::Database& database, const app::Settings& settings)
    : database_(database), settings_(settingsFrom(settings)),
      hub_(settings_.maxStreamsPerUser, settings_.streamQueueLimitBytes),
      mailer_(settings.dataDir / "outbox", settings.appUrl), notifier_(hub_), push_(settings, database) {
  notifier_.setMailer(&mailer_);
  notifier_.setListener([this](const Recipient& to, const nlohmann::json& n) { push_.queueNotification(to, n); });
}

Service::~Service() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wakeUp_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void Service::start() {
  notifier_.setNoticeListener([this] { wake(); });
  push_.start();
  thread_ = std::thread([this] { run(); });
}

void Service::wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  wakeUp_.notify_all();
}

void Service::round(store::Connection& db) {
  const auto now = util::nowSeconds();
  // Digests first: whoever sees a notice of this round knows the digests due at `now` are mailed.
  sendDigests(db, mailer_, now);
  sendDueNotices(db, notifier_, now);
  sendOverdueNotices(db, notifier_, now, settings_.rules);
}

void Service::keepStreams(store::Connection& db) {
  hub_.ping();
  for (const auto session : hub_.openSessions()) {
    if (!sessionActive(db, session)) hub_.closeSession(session);
  }
}

void Service::run() {
  auto& db = database_.connection();
  using Steady = std::chrono::steady_clock;
  auto nextPing = Steady::now() + std::chrono::seconds(settings_.pingSeconds);
  std::int64_t nextExpiry = 0;
  for (;;) {
    std::optional<std::int64_t> nextWork;
    try {
      round(db);
      const auto now = util::nowSeconds();
      if (now >= nextExpiry) {
        db.run("DELETE FROM notifications WHERE read_at IS NOT NULL AND created_at < ?", now - kReadKeptSeconds);
        nextExpiry = now + 3600;
      }
      if (Steady::now() >= nextPing) {
        keepStreams(db);
        nextPing = Steady::now() + std::chrono::seconds(settings_.pingSeconds);
      }
      nextWork = nextNoticeWork(db, now, settings_.rules);
    } catch (const std::exception& e) {
      util::logLine(std::string("error: notices: ") + e.what());
    }
    // The service clock may be set by tests, so waits are measured on it, and never longer than a
    // tick: a clock moved forward is noticed within one.
    auto wait = std::chrono::milliseconds(settings_.tickSeconds * 1000);
    if (nextWork) {
      const auto untilWork = std::chrono::milliseconds(std::max<std::int64_t>(0, *nextWork * 1000 - util::nowMillis()));
      wait = std::min(wait, untilWork);
    }
    wait = std::min(wait, std::chrono::duration_cast<std::chrono::milliseconds>(nextPing - Steady::now()));
    wait = std::max(wait, std::chrono::milliseconds(5));
    std::unique_lock lock(mutex_);
    wakeUp_.wait_for(lock, wait, [this] { return stopping_ || woken_; });
    if (stopping_) return;
    woken_ = false;
  }
}

}  // namespace vorandell::notify
