#pragma once
// Small measuring helpers shared by the benchmark programs.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace vorandell::bench {

using Clock = std::chrono::steady_clock;

// A positive whole number from the environment (the load settings), or `fallback`.
inline int envInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v ? std::max(1, std::atoi(v)) : fallback;
}

inline double msSince(Clock::time_point begin) {
  return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

// The p-th quantile (0…1) of sorted values.
inline double percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  const auto index = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(index, sorted.size() - 1)];
}

}  // namespace vorandell::bench
