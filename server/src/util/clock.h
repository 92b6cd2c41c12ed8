#pragma once
// Wall-clock helpers: the service stores instants as Unix seconds and shows them as ISO 8601 UTC.
#include <cstdint>
#include <string>

namespace vorandell::util {

std::int64_t nowSeconds();
std::int64_t nowMillis();
// "2026-03-07T15:05:00Z" (milliseconds are added when non-zero in `isoFromMillis`).
std::string isoFromSeconds(std::int64_t seconds);
std::string isoFromMillis(std::int64_t millis);

}  // namespace vorandell::util
