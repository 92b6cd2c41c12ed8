#pragma once

#include "update/minisign.h"
#include "update/release_claims.h"

#include <filesystem>
#include <functional>
#include <string>

namespace vorandell {

// Every installation made from a package carries this file at its root; it
// names the product, the version and the executable. The updater replaces only
// a folder that has it, so a program run from a build tree is never overwritten.
inline constexpr const char* kPackageDescription = "package.json";
inline constexpr const char* kPackageName = "vorandell";

// Verifies the package against its minisign signature first, lets `approve`
// judge the claims of the signed trusted comment (it throws to refuse), and then
// replaces the installation folder as a whole with the package, which must
// describe the version the claims name. Throws std::runtime_error on any
// failure; the installation is then exactly as it was.
ReleaseClaims installSignedPackage(const std::filesystem::path& package, const std::string& signatureText,
                                   const MinisignPublicKey& key, const std::filesystem::path& installDir,
                                   const std::function<void(const ReleaseClaims&)>& approve);

// Platform part: unpacks an already verified package in place of installDir.
void replaceInstallation(const std::filesystem::path& package, const std::filesystem::path& installDir,
                         const SemanticVersion& version);

}  // namespace vorandell
