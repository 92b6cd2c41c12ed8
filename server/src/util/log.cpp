/*
 * One process-wide lock keeps lines logged by different threads whole.
 */
#include "util/log.h"

#include <cstdio>
#include <mutex>

namespace vorandell::util {

void logLine(std::string_view line) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  // Written by length, since a string_view may lack a terminating null.
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace vorandell::util
