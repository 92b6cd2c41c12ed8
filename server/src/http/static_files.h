#pragma once
// Serving a built single-page app: existing files as they are, every other path as index.html.
#include <filesystem>
#include <string>

#include "api/response.h"

namespace vorandell::http {

api::Response serveSinglePageApp(const std::filesystem::path& root, const std::string& decodedPath);
std::string contentTypeFor(const std::filesystem::path& file);

}  // namespace vorandell::http
