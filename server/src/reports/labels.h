#pragma once
// The printed report's words in the two report languages, under the names the web client's
// translations use for the same report, so both print the same sections and titles.
#include <string>
#include <string_view>

namespace vorandell::reports {

enum class Language { Es, En };

// Reads "es", "en", "es-MX", "EN_us" into `out`; false (and `out` untouched) for anything else.
bool languageNamed(std::string_view text, Language& out);

// The text of `key` (e.g. "pdf.assigned", "types.tasks", "scope.global", "priorities.high");
// an unknown key answers itself, so an unknown status prints raw.
std::string label(Language language, std::string_view key);

}  // namespace vorandell::reports
