#pragma once
// The exact text of a member of a JSON object, for values kept verbatim (whitespace, key order and
// number spelling as the client wrote them), which a parsed and re-serialised value would not keep.
#include <optional>
#include <string_view>

namespace vorandell::api {

// The text of the value of the top-level member `name` of `object`, which must already have been
// checked to be a JSON object (Request::json() does). The last of repeated members wins, as it does
// for the parsed body. nullopt when there is no such member.
std::optional<std::string_view> rawMember(std::string_view object, std::string_view name);

}  // namespace vorandell::api
