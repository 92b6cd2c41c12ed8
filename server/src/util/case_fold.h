#pragma once
#include <string>
#include <string_view>

namespace vorandell::util {

// `text` (valid UTF-8) in lower case, for comparing names ignoring letter case: ASCII, Latin-1,
// Latin Extended-A, Greek and Cyrillic capitals are lowered; other characters are kept as they are.
std::string foldCase(std::string_view text);

}  // namespace vorandell::util
