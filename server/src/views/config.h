#pragma once
// The configuration a saved view remembers: any JSON object naming a known view type and grouping,
// kept as the exact text the client sent.
#include <optional>
#include <string>
#include <string_view>

#include "api/validate.h"

namespace vorandell::views {

constexpr std::size_t kMaxConfigBytes = 8192;

// The verbatim text of the body's `config`; records a problem on `config` and answers nullopt when
// it is missing, not an object, too large, or names an unknown `type` or `groupBy`.
std::optional<std::string> readConfig(api::Fields& f, const nlohmann::json& body, std::string_view bodyText);

}  // namespace vorandell::views
