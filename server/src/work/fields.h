#pragma once
// Body readers shared by the work-item resources, on top of api::Fields.
#include <cstdint>
#include <string>
#include <vector>

#include "api/validate.h"

namespace vorandell::work {

// An ISO 8601 instant, or null when `nullable`.
api::Patch<std::int64_t> instantField(api::Fields& f, const nlohmann::json& body, const char* name, bool nullable = true);
// A whole number in [min, max], or null.
api::Patch<std::int64_t> nullableInt(api::Fields& f, const nlohmann::json& body, const char* name, std::int64_t min,
                                     std::int64_t max);
// An array of distinct public ids (at most `max`).
std::optional<std::vector<std::string>> idList(api::Fields& f, const nlohmann::json& body, const char* name,
                                               std::size_t max);
// Text that may be null; an empty or blank text counts as null.
api::Patch<std::string> optionalComment(api::Fields& f, const char* name, std::size_t max);

nlohmann::json isoOrNull(const std::optional<std::int64_t>& seconds);
nlohmann::json textOrNull(const std::optional<std::string>& text);

}  // namespace vorandell::work
