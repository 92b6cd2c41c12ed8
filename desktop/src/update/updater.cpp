/*
 * Drives an update in three steps, check, download and install, linked by the id that check puts
 * in its record. Each id leads to an entry in pending_ holding the offer and, once downloaded, the
 * package path. mutex_ guards that map but is held only briefly: network transfers and the
 * installation work on a copy of the entry. The release is judged at check and again at install,
 * against a freshly read policy each time.
 */
#include "update/updater.h"

#include "update/install_record.h"
#include "update/package_install.h"

#include <unistd.h>

#include <iostream>
#include <stdexcept>

namespace vorandell {
namespace {

namespace fs = std::filesystem;

// 1 MiB, the size limit handed to httpsGet for the manifest.
constexpr std::size_t kMaxManifestBytes = 1 << 20;

// A line break inside a name or value would end the header early and let the rest pass as another
// header.
bool validHeaderText(const std::string& s) {
    return s.find_first_of("\r\n") == std::string::npos && !s.empty();
}

// mkstemp creates the file under an unused name, filling in the X characters in place, so no other
// process can claim the name first. Only the path is needed later, hence the immediate close.
fs::path freshDownloadPath() {
    auto pattern = (fs::temp_directory_path() / "vorandell-update-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) throw std::runtime_error("cannot create a file for the download");
    close(fd);
    return pattern;
}

}  // namespace

HttpsOptions requestOptions(const UpdaterConfig& config, const nlohmann::json& headers) {
    HttpsOptions options{config.extraCaFile, {}};
    if (headers.is_null()) return options;
    if (!headers.is_array()) throw std::runtime_error("headers must be a list of name and value pairs");
    for (const auto& pair : headers) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
            throw std::runtime_error("headers must be a list of name and value pairs");
        auto name = pair[0].get<std::string>(), value = pair[1].get<std::string>();
        // A colon ends a header's name, so it is barred there but allowed in the value.
        if (!validHeaderText(name) || name.find(':') != std::string::npos || !validHeaderText(value))
            throw std::runtime_error("malformed header " + name);
        options.headers.emplace_back(std::move(name), std::move(value));
    }
    return options;
}

Updater::Updater(UpdaterConfig config, SemanticVersion current, std::string currentText, fs::path installDir)
    : config_(std::move(config)),
      current_(std::move(current)),
      currentText_(std::move(currentText)),
      installDir_(std::move(installDir)) {}

// Removes packages that were downloaded but never installed. The error_code overload keeps a
// failed removal from throwing out of the destructor.
Updater::~Updater() {
    std::error_code ignored;
    for (auto& [rid, pending] : pending_)
        if (!pending.package.empty()) fs::remove(pending.package, ignored);
}

HttpsOptions Updater::cancellable(HttpsOptions request) const {
    // The request carries a pointer to this object's flag, so it must not outlive the Updater.
    request.cancelled = &cancelled_;
    return request;
}

// Reads the record and the clock on every call, so a policy is never older than the judgement it
// serves.
UpdatePolicy Updater::policy() const {
    const auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    return {current_, readHighestInstalled(config_.recordFile), config_.maxManifestAge, now};
}

std::optional<nlohmann::json> Updater::check(const HttpsOptions& request) {
    auto offer =
        parseReleaseManifest(httpsGet(config_.endpoint, cancellable(request), kMaxManifestBytes), platformKeys());
    // Nothing in the manifest is acted on until the signed comment has been verified and found to
    // agree with it.
    const auto verdict = verifyTrustedComment(offer.signature, config_.publicKey);
    if (!verdict.valid) throw std::runtime_error("update rejected: " + verdict.reason);
    const auto claims = parseReleaseClaims(verdict.trustedComment);
    if (!judgeOffer(offer, claims, policy())) return std::nullopt;

    // The date shown is the signed one; the manifest's own pub_date is not covered by the signature.
    nlohmann::json record{{"currentVersion", currentText_}, {"version", offer.versionText}, {"rawJson", offer.raw},
                          {"date", claims.signedAtText}};
    if (offer.notes) record["body"] = *offer.notes;
    std::lock_guard lock(mutex_);
    const auto rid = nextRid_++;
    record["rid"] = rid;
    // The offer is moved only now, after the record has taken what it needs. The empty path marks
    // the package as not yet downloaded.
    pending_.emplace(rid, Pending{std::move(offer), {}});
    return record;
}

Updater::Pending Updater::takeSnapshot(std::uint64_t rid) {
    std::lock_guard lock(mutex_);
    auto it = pending_.find(rid);
    if (it == pending_.end()) throw std::runtime_error("no pending update with id " + std::to_string(rid));
    // Returns a copy, so the caller can work for minutes without the lock or a reference into the
    // map.
    return it->second;
}

void Updater::download(std::uint64_t rid, const HttpsOptions& request, const EventSink& events) {
    const auto pending = takeSnapshot(rid);
    const auto path = freshDownloadPath();
    bool started = false;
    try {
        httpsDownload(pending.offer.url, cancellable(request), path, config_.maxPackageBytes, [&](std::optional<std::uint64_t> total, std::size_t chunk) {
            if (!started) {
                // Sent once, on the first progress callback, because the total is first seen
                // there; contentLength is null when the size is unknown.
                events({{"event", "Started"}, {"data", {{"contentLength", total ? nlohmann::json(*total) : nullptr}}}});
                started = true;
            }
            events({{"event", "Progress"}, {"data", {{"chunkLength", chunk}}}});
        });
    } catch (...) {
        // A partial file is removed before the error goes on, so pending_ never points at an
        // incomplete download.
        std::error_code ignored;
        fs::remove(path, ignored);
        throw;
    }
    events({{"event", "Finished"}});

    std::lock_guard lock(mutex_);
    auto& slot = pending_.at(rid).package;
    std::error_code ignored;
    // Downloading the same update again replaces the earlier package, whose file would otherwise
    // be left behind.
    if (!slot.empty()) fs::remove(slot, ignored);
    slot = path;
}

void Updater::install(std::uint64_t rid) {
    const auto pending = takeSnapshot(rid);
    if (pending.package.empty()) throw std::runtime_error("the update has not been downloaded");
    // The signature is checked against the downloaded file here, for the first time; the check
    // step saw only the signature text.
    const auto claims = installSignedPackage(
        pending.package, pending.offer.signature, config_.publicKey, installDir_, [&](const ReleaseClaims& signedClaims) {
            // The record may have moved since the check, e.g. another instance installed a release.
            if (!judgeOffer(pending.offer, signedClaims, policy()))
                throw std::runtime_error("version " + signedClaims.versionText + " is not newer than the running one");
        });
    try {
        recordInstalled(config_.recordFile, claims.version);
    } catch (const std::exception& e) {
        // The new version is in place and will refuse older releases by its own version.
        std::cerr << "vorandell-desktop: " << e.what() << '\n';
    }
    // Reached only after a successful replacement. If installation throws, the entry and its
    // package stay, so the same id can be tried again.
    std::lock_guard lock(mutex_);
    std::error_code ignored;
    fs::remove(pending.package, ignored);
    pending_.erase(rid);
}

}  // namespace vorandell
