#pragma once

#include "bridge/permissions.h"
#include "content/content_table.h"
#include "update/minisign.h"
#include "update/semver.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorandell {

struct WindowConfig {
    std::string label;
    std::string title;
    int width = 0;
    int height = 0;
    int minWidth = 0;
    int minHeight = 0;
};

struct UpdaterConfig {
    std::string endpoint;
    MinisignPublicKey publicKey;
    std::string extraCaFile;         // extra trusted CA bundle (PEM), empty for none
    std::string windowsInstallMode;  // used only by a Windows installer
    std::uint64_t maxPackageBytes = 0;
    std::chrono::seconds maxManifestAge{0};
    std::filesystem::path recordFile;  // the highest version installed so far
};

// Built once at start-up, read-only afterwards.
struct AppContext {
    std::string productName;
    std::string versionText;
    SemanticVersion version;
    std::string identifier;
    std::string pageOrigin;  // the only origin whose main frame may call host commands
    std::string entryUrl;
    WindowConfig window;
    PermissionTable permissions;
    std::shared_ptr<const ContentTable> content;
    UpdaterConfig updater;
    // The organisation's API server the page talks to; empty: the address the client was built with.
    std::string apiUrl;
    std::filesystem::path executable;  // what a restart starts again
};

// Reads a setting (environment variable); nullopt when unset or empty.
using SettingLookup = std::function<std::optional<std::string>(const char* name)>;
SettingLookup environmentSettings();

// Throws std::runtime_error naming what is wrong with the configuration.
AppContext buildContext(std::string_view configJson, const EmbeddedContent& content, const SettingLookup& settings,
                        bool developmentPage, std::filesystem::path executable);

}  // namespace vorandell
