#include "util/clock.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace vorandell::util {

namespace {

// How far the service's "now" is from the system clock; zero unless a test set the clock.
std::atomic<std::int64_t> offsetMillis{0};

std::int64_t systemMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

std::int64_t nowMillis() { return systemMillis() + offsetMillis.load(); }

std::int64_t nowSeconds() { return nowMillis() / 1000; }

void setNowMillis(std::optional<std::int64_t> millis) { offsetMillis.store(millis ? *millis - systemMillis() : 0); }

std::string isoFromMillis(std::int64_t millis) {
  const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char buf[64];
  const int ms = static_cast<int>(millis % 1000);
  if (ms == 0) {
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
  } else {
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  }
  return buf;
}

std::string isoFromSeconds(std::int64_t seconds) { return isoFromMillis(seconds * 1000); }

}  // namespace vorandell::util
