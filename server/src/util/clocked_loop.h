#pragma once
// A background thread that does due work in rounds: after each round it sleeps until the round
// says more falls due, a tick at most (the service clock may be set by tests, and a clock moved
// forward must be noticed within one), or until woken or stopped.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace vorandell::util {

class ClockedLoop {
 public:
  // Does the due work and answers how long the loop may sleep before the next round.
  using Round = std::function<std::chrono::milliseconds()>;

  // `name` is written before a failed round's message in the log.
  ClockedLoop(std::string name, int tickSeconds, Round round);
  ~ClockedLoop();  // stops and joins the thread
  ClockedLoop(const ClockedLoop&) = delete;
  ClockedLoop& operator=(const ClockedLoop&) = delete;

  void start();
  // Runs a round now (something was brought forward).
  void wake();

 private:
  void run();

  std::string name_;
  std::chrono::milliseconds tick_;
  Round round_;
  std::mutex mutex_;
  std::condition_variable wakeUp_;
  bool woken_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

// The time from now to `dueSeconds` on the service clock; no bound when nothing is due.
std::chrono::milliseconds untilDue(std::optional<std::int64_t> dueSeconds);

}  // namespace vorandell::util
