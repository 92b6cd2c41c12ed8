#pragma once

#include "update/manifest.h"
#include "update/semver.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vorandell {

// What a release says about itself in the signed trusted comment of its
// package signature: "version:X.Y.Z<TAB>file:NAME<TAB>date:YYYY-MM-DDTHH:MM:SSZ".
// Only these claims are covered by the signature; the manifest around them is not.
struct ReleaseClaims {
    SemanticVersion version;
    std::string versionText;
    std::string file;                  // the package's file name, without any folder
    std::chrono::sys_seconds signedAt;
    std::string signedAtText;
};

// Throws std::runtime_error when a field is missing, repeated or malformed.
ReleaseClaims parseReleaseClaims(std::string_view trustedComment);

// "2026-12-01T10:00:00Z" (UTC, whole seconds) and nothing else.
std::optional<std::chrono::sys_seconds> parseUtcTimestamp(std::string_view text);

// The last path segment of an address, without query or fragment.
std::string packageFileName(const std::string& url);

// What the host knows when judging an offer.
struct UpdatePolicy {
    SemanticVersion running;
    std::optional<SemanticVersion> highestInstalled;  // from earlier updates, if any
    std::chrono::seconds maxManifestAge;
    std::chrono::sys_seconds now;
};

// True when the offer is a newer release to install, false when it offers
// nothing newer than the running version. Throws std::runtime_error when the
// offer must be refused: the manifest and the signed claims disagree on the
// version, the file or the date, the signed date is older than the allowed age, or the
// version is not above one already installed (a rollback).
bool judgeOffer(const ReleaseOffer& offer, const ReleaseClaims& claims, const UpdatePolicy& policy);

}  // namespace vorandell
