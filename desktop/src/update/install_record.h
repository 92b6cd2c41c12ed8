#pragma once

#include "update/semver.h"

#include <filesystem>
#include <optional>

namespace vorandell {

// The highest version this host has ever installed, kept in its data folder
// so that an older release, however well signed, is never installed again.
// The file holds {"highestInstalled": "X.Y.Z"}.

// nullopt when nothing was recorded yet. Throws std::runtime_error when the
// file exists but cannot be read: updates then stay refused rather than
// forgetting what was installed.
std::optional<SemanticVersion> readHighestInstalled(const std::filesystem::path& file);

// Records the version unless a higher one is already recorded. The file is
// replaced in one rename, so a crash leaves the old or the new record.
void recordInstalled(const std::filesystem::path& file, const SemanticVersion& version);

}  // namespace vorandell
