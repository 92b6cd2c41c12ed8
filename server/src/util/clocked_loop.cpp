#include "util/clocked_loop.h"

#include <algorithm>

#include "util/clock.h"
#include "util/log.h"

namespace vorandell::util {

ClockedLoop::ClockedLoop(std::string name, int tickSeconds, Round round)
    : name_(std::move(name)), tick_(std::chrono::seconds(std::max(1, tickSeconds))), round_(std::move(round)) {}

ClockedLoop::~ClockedLoop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wakeUp_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void ClockedLoop::start() { thread_ = std::thread([this] { run(); }); }

void ClockedLoop::wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  wakeUp_.notify_all();
}

void ClockedLoop::run() {
  for (;;) {
    auto wait = tick_;
    try {
      wait = std::min(wait, round_());
    } catch (const std::exception& e) {
      logLine("error: " + name_ + ": " + e.what());
    }
    // Work that stays due (a failing write, say) must not spin the thread.
    wait = std::max(wait, std::chrono::milliseconds(5));
    std::unique_lock lock(mutex_);
    wakeUp_.wait_for(lock, wait, [this] { return stopping_ || woken_; });
    if (stopping_) return;
    woken_ = false;
  }
}

std::chrono::milliseconds untilDue(std::optional<std::int64_t> dueSeconds) {
  if (!dueSeconds) return std::chrono::milliseconds::max();
  return std::chrono::milliseconds(std::max<std::int64_t>(0, *dueSeconds * 1000 - nowMillis()));
}

}  // namespace vorandell::util
