/*
 * Installs a package in a fixed order: signature, claims, approval, replacement.
 */
#include "update/package_install.h"

#include <stdexcept>

namespace vorandell {

ReleaseClaims installSignedPackage(const std::filesystem::path& package, const std::string& signatureText,
                                   const MinisignPublicKey& key, const std::filesystem::path& installDir,
                                   const std::function<void(const ReleaseClaims&)>& approve) {
    const auto verdict = verifyMinisign(package, signatureText, key);
    if (!verdict.valid) throw std::runtime_error("update package rejected: " + verdict.reason);
    auto claims = parseReleaseClaims(verdict.trustedComment);
    // Approval works by not throwing: an exception from here leaves before replaceInstallation
    // runs, so a refused package never touches the installation folder.
    approve(claims);
    replaceInstallation(package, installDir, claims.version);
    return claims;
}

}  // namespace vorandell
