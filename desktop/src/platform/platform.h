#pragma once

// The seam between the portable host and one windowing/web-view toolkit.
// A backend (GTK + WebKitGTK here; WebView2 would be another folder beside
// gtk/) implements this interface and createPlatform().

#include "app/context.h"
#include "bridge/dispatcher.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorandell {

struct PageScript {
    std::string source;
};

struct MessageBoxRequest {
    std::string title;
    std::string message;
    std::string kind;  // "info", "warning" or "error"
    std::vector<std::string> buttons;
    std::string dismissed;  // answer when closed without a button
};

// Raised when the window, the web view or the event loop cannot start.
struct PlatformError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Creates the main window and its web view, injects the scripts before
    // any page script, loads the entry page and runs the event loop. Returns
    // the process exit status; throws PlatformError when it cannot start.
    virtual int run(const AppContext& context, const CommandDispatcher& commands,
                    const std::vector<PageScript>& scripts) = 0;

    // Work off the main thread, and back onto it; safe from any thread.
    virtual void runInBackground(std::function<void()> work) = 0;
    virtual void runOnMain(std::function<void()> work) = 0;

    // The following are called on the main thread while run() is active.
    virtual void sendNotification(const std::string& title, const std::optional<std::string>& body) = 0;
    virtual void showMessageBox(const MessageBoxRequest& request, std::function<void(std::string)> answered) = 0;
    virtual void emitToChannel(std::uint64_t channel, const nlohmann::json& message) = 0;
    virtual void exit(int status) = 0;
    // Starts a new instance from the executable, then ends this one.
    virtual void restart(const std::filesystem::path& executable) = 0;
};

std::unique_ptr<Platform> createPlatform();

// The running program's file, resolved, for restarts and locating the installation.
std::filesystem::path currentExecutable();

// The platform's name for this OS in page scripts (true only on Windows,
// where desktop notifications are allowed without asking).
bool platformIsWindows();

}  // namespace vorandell
