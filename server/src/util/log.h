#pragma once
// One line per event on standard error. Never pass secrets, tokens or passwords here.
#include <string_view>

namespace vorandell::util {

void logLine(std::string_view line);

}  // namespace vorandell::util
