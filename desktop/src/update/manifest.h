#pragma once

#include "update/semver.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace vorandell {

// What the update server offers to this platform.
struct ReleaseOffer {
    SemanticVersion version;
    std::string versionText;              // as published
    std::optional<std::string> notes;
    std::optional<std::string> pubDate;
    std::string url;                      // HTTPS address of the package
    std::string signature;                // minisign signature file contents
    nlohmann::json raw;                   // the manifest as received
};

// Keys tried in `platforms`, most specific first ("linux-x86_64-tar.gz", "linux-x86_64").
std::vector<std::string> platformKeys();

bool isHttpsUrl(const std::string& url);

// Throws std::runtime_error with a reason when the manifest lacks what this
// platform needs or a field has the wrong form.
ReleaseOffer parseReleaseManifest(const std::string& body, const std::vector<std::string>& keys);

}  // namespace vorandell
