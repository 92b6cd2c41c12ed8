#pragma once
// Decoding of the request target (path and query). Every check on what a client can put in an
// address happens here, once, so that no route sees undecodable text.
#include <optional>
#include <string>
#include <string_view>

#include "api/request.h"

namespace vorandell::api {

// Fills request.path and request.query from `target`. Answers a description of the problem when
// the target is not a percent-encoded absolute path whose decoded parts are UTF-8 text without NUL.
std::optional<std::string> readTarget(std::string_view target, Request& request);

}  // namespace vorandell::api
