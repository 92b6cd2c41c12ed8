#pragma once
// The service's one clock: every "now" reads it. The service stores instants as Unix seconds and
// shows them as ISO 8601 UTC. Tests may set it (only with --test-clock, see testclock/); it then
// runs on from the instant set, so sessions and expiries keep moving as they would.
#include <cstdint>
#include <optional>
#include <string>

namespace vorandell::util {

std::int64_t nowSeconds();
std::int64_t nowMillis();
// Makes "now" read `millis` at this moment and run on from there; nullopt returns to the system clock.
void setNowMillis(std::optional<std::int64_t> millis);
// "2026-03-07T15:05:00Z" (milliseconds are added when non-zero in `isoFromMillis`).
std::string isoFromSeconds(std::int64_t seconds);
std::string isoFromMillis(std::int64_t millis);

}  // namespace vorandell::util
