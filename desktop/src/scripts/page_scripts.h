#pragma once

#include <string_view>

namespace vorandell::scripts {

// Sources of the scripts under src/scripts/, embedded at build time.
std::string_view notification();  // contains the marker kWindowsMarker
std::string_view dialog();
std::string_view bridge();        // page-world half of the command bridge
std::string_view bridgeRelay();   // isolated-world half that talks to the host

inline constexpr std::string_view kWindowsMarker = "__VORANDELL_IS_WINDOWS__";

}  // namespace vorandell::scripts
