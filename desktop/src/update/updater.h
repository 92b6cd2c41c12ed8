#pragma once

#include "app/context.h"
#include "update/https_client.h"
#include "update/manifest.h"
#include "update/release_claims.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

namespace vorandell {

// The host side of self-update: asks the endpoint, holds offered updates as
// numbered resources for the page, downloads and installs them. An offer is
// judged on the claims its signature covers before anything is downloaded,
// and again on the verified package before it is installed; any refusal
// leaves the running installation as it is. Every method blocks on the
// network or the disk: call them off the main thread.
class Updater {
public:
    using EventSink = std::function<void(const nlohmann::json& event)>;

    Updater(UpdaterConfig config, SemanticVersion current, std::string currentText, std::filesystem::path installDir);
    ~Updater();

    // The update record for the page, or nullopt when nothing newer is offered.
    std::optional<nlohmann::json> check(const HttpsOptions& request);
    void download(std::uint64_t rid, const HttpsOptions& request, const EventSink& events);
    void install(std::uint64_t rid);

    // Stops transfers in progress (they fail) so that the program can end.
    void cancel() { cancelled_ = true; }

    const UpdaterConfig& config() const { return config_; }

private:
    struct Pending {
        ReleaseOffer offer;
        std::filesystem::path package;  // empty until downloaded
    };
    Pending takeSnapshot(std::uint64_t rid);
    HttpsOptions cancellable(HttpsOptions request) const;
    UpdatePolicy policy() const;

    UpdaterConfig config_;
    SemanticVersion current_;
    std::string currentText_;
    std::filesystem::path installDir_;
    std::atomic<bool> cancelled_ = false;
    std::mutex mutex_;
    std::uint64_t nextRid_ = 1;
    std::map<std::uint64_t, Pending> pending_;
};

// The page may pass extra request headers as a list of [name, value] pairs.
HttpsOptions requestOptions(const UpdaterConfig& config, const nlohmann::json& headers);

}  // namespace vorandell
