/*
 * Keeps the highest version installed so far in a small JSON file. Recording first reads the old
 * value and writes only when the new version is higher, so recording a lower one leaves the file
 * as it is.
 */
#include "update/install_record.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace vorandell {

namespace fs = std::filesystem;

std::optional<SemanticVersion> readHighestInstalled(const fs::path& file) {
    std::error_code error;
    // Only a file known to be missing means no record; if the check itself fails, the code goes on
    // to the read.
    if (!fs::exists(file, error) && !error) return std::nullopt;
    std::ifstream in(file);
    const auto record = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json(nlohmann::json::value_t::discarded);
    std::optional<SemanticVersion> version;
    if (!record.is_discarded() && record.is_object() && record.contains("highestInstalled") &&
        record["highestInstalled"].is_string())
        version = SemanticVersion::parse(record["highestInstalled"].get<std::string>());
    // A damaged record throws rather than passing for a first installation.
    if (!version) throw std::runtime_error("the update record " + file.string() + " is unreadable");
    return version;
}

void recordInstalled(const fs::path& file, const SemanticVersion& version) {
    // With 2.1.0 recorded, 2.0.0 or 2.1.0 changes nothing.
    if (auto known = readHighestInstalled(file); known && *known >= version) return;
    fs::create_directories(file.parent_path());
    const auto text = nlohmann::json{{"highestInstalled", version.toString()}}.dump() + "\n";
    // The temporary file is in the same folder, so rename can replace the record in one step.
    auto temporary = file.string() + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) throw std::runtime_error("cannot write the update record: " + std::string(strerror(errno)));
    // Synced before the rename, so a crash does not leave the final name on unwritten data.
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
    close(fd);
    if (!written || rename(temporary.c_str(), file.c_str()) != 0) {
        const std::string cause = strerror(errno);
        unlink(temporary.c_str());
        throw std::runtime_error("cannot write the update record: " + cause);
    }
}

}  // namespace vorandell
