// Installs a package that is a gzip-compressed tar archive of the program
// folder. The new folder is unpacked beside the installed one and the two are
// swapped in one atomic rename, so a crash leaves either the old or the new
// installation, never a mixture.

#include "update/package_install.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace vorandell {
namespace {

namespace fs = std::filesystem;

// Returns null when the description is absent, is not valid JSON, is not an object or names
// another program, so callers need one test.
nlohmann::json readDescription(const fs::path& folder) {
    std::ifstream in(folder / kPackageDescription);
    if (!in) return nullptr;
    auto description = nlohmann::json::parse(in, nullptr, false);
    if (description.is_discarded() || !description.is_object() || description.value("name", "") != kPackageName)
        return nullptr;
    return description;
}

// Runs tar directly, without a shell, so spaces in the paths need no quoting. Blocks until tar has
// ended and throws unless it exits with 0.
void unpack(const fs::path& archive, const fs::path& into) {
    std::vector<std::string> args = {"tar", "-xzf", archive.string(), "-C", into.string(), "--no-same-owner"};
    std::vector<char*> argv;
    // argv points into the strings of args, which must stay unchanged until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "tar", nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start tar to unpack the update");
    int status = 0;
    // A signal can interrupt the wait, which is then repeated.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) throw std::runtime_error("lost track of tar while unpacking the update");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("update package cannot be unpacked");
}

// Deletes whatever is at path on leaving the scope: the half-made new folder after an error, the
// previous installation after the swap.
struct StagingFolder {
    fs::path path;
    ~StagingFolder() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
};

}  // namespace

// The checks come before the exchange, so a failure at any of them leaves installDir untouched.
void replaceInstallation(const fs::path& package, const fs::path& installDir, const SemanticVersion& version) {
    if (readDescription(installDir).is_null())
        throw std::runtime_error(installDir.string() + " is not an installation made from a package");

    // A rename cannot cross file systems, hence a sibling of installDir. For /opt/app the pattern
    // is /opt/.app.update-XXXXXX, and mkdtemp writes the real name over it.
    auto pattern = (installDir.parent_path() / ("." + installDir.filename().string() + ".update-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot prepare the update: " + std::string(strerror(errno)));
    StagingFolder staging{pattern};
    // mkdtemp creates the folder for its owner alone; without the old mode other users could not
    // start the program after the swap.
    fs::permissions(staging.path, fs::status(installDir).permissions());

    unpack(package, staging.path);
    const auto description = readDescription(staging.path);
    if (description.is_null()) throw std::runtime_error("update package does not describe this program");
    const auto describedText = description.value("version", nlohmann::json());
    const auto described = describedText.is_string() ? SemanticVersion::parse(describedText.get<std::string>())
                                                     : std::nullopt;
    // A missing, non-string or unparsable version leaves described empty and is refused like a
    // different one.
    if (!described || *described != version)
        throw std::runtime_error("update package describes version " + describedText.dump() + ", not the signed " +
                                 version.toString());
    const auto executable = description.value("executable", "");
    // The executable must be a bare file name at the top of the package: bin/app is refused.
    if (executable.empty() || executable.find('/') != std::string::npos ||
        !fs::is_regular_file(staging.path / executable))
        throw std::runtime_error("update package lacks its executable");

    if (renameat2(AT_FDCWD, staging.path.c_str(), AT_FDCWD, installDir.c_str(), RENAME_EXCHANGE) != 0)
        throw std::runtime_error("cannot swap in the update: " + std::string(strerror(errno)));
    // The staging folder now holds the previous installation, removed on return.
}

}  // namespace vorandell
