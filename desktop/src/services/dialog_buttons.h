#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace vorandell {

// The buttons of a native message box, in display order, and the answer given
// when the box is dismissed without pressing one (Escape, closing it).
struct DialogButtons {
    std::vector<std::string> labels;
    std::string dismissed;
};

// Accepts "Ok", "OkCancel", "YesNo", "YesNoCancel" or an object
// {"OkCustom": ok}, {"OkCancelCustom": [ok, cancel]},
// {"YesNoCancelCustom": [yes, no, cancel]}; absent means "Ok". Throws on
// anything else.
DialogButtons dialogButtons(const nlohmann::json& buttons);

}  // namespace vorandell
