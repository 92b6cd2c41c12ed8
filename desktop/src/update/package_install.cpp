#include "update/package_install.h"

#include <stdexcept>

namespace vorandell {

void installSignedPackage(const std::filesystem::path& package, const std::string& signatureText,
                          const MinisignPublicKey& key, const std::filesystem::path& installDir) {
    const auto verdict = verifyMinisign(package, signatureText, key);
    if (!verdict.valid) throw std::runtime_error("update package rejected: " + verdict.reason);
    replaceInstallation(package, installDir);
}

}  // namespace vorandell
