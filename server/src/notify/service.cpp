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
      mailer_(settings.dataDir / "outbox", settings.appUrl), notifier_(hub_), push_(settings, database),
      loop_("notices", settings_.tickSeconds, [this] { return loopRound(); }) {
  notifier_.setMailer(&mailer_);
  notifier_.setListener([this](const Recipient& to, const nlohmann::json& n) { push_.queueNotification(to, n); });
}

void Service::start() {
  notifier_.setNoticeListener([this] { wake(); });
  push_.start();
  nextPing_ = std::chrono::steady_clock::now() + std::chrono::seconds(settings_.pingSeconds);
  loop_.start();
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

std::chrono::milliseconds Service::loopRound() {
  auto& db = database_.connection();
  using Steady = std::chrono::steady_clock;
  round(db);
  const auto now = util::nowSeconds();
  if (now >= nextExpiry_) {
    db.run("DELETE FROM notifications WHERE read_at IS NOT NULL AND created_at < ?", now - kReadKeptSeconds);
    nextExpiry_ = now + 3600;
  }
  if (Steady::now() >= nextPing_) {
    keepStreams(db);
    nextPing_ = Steady::now() + std::chrono::seconds(settings_.pingSeconds);
  }
  // Keep-alives are due on the real clock, notices on the service's (which tests may set).
  return std::min(util::untilDue(nextNoticeWork(db, now, settings_.rules)),
                  std::chrono::duration_cast<std::chrono::milliseconds>(nextPing_ - Steady::now()));
}

}  // namespace vorandell::notify
