#pragma once

#include "app/context.h"
#include "bridge/dispatcher.h"
#include "platform/platform.h"

#include <functional>
#include <memory>
#include <vector>

namespace vorandell {

// One host service: the commands it answers and, optionally, the script it
// injects into every page before the page's own scripts.
class HostService {
public:
    virtual ~HostService() = default;
    virtual std::optional<PageScript> pageScript() const { return std::nullopt; }
    // Called once the context exists, before the window opens.
    virtual void setup(const AppContext& context, CommandDispatcher& commands, Platform& platform) = 0;
    // Called once the event loop has ended: stop work that would keep the process alive.
    virtual void shutdown() {}
};

using ContextFactory = std::function<AppContext()>;

// Exit statuses of the start-up sequence.
inline constexpr int kExitContextFailed = 101;
inline constexpr int kExitRunFailed = 1;

class HostBuilder {
public:
    explicit HostBuilder(Platform& platform) : platform_(platform) {}

    HostBuilder& service(std::unique_ptr<HostService> service);

    // Builds the context on a dedicated start-up thread, sets the services up
    // and runs the platform. Prints the failure and returns its exit status.
    int run(const ContextFactory& buildContext);

private:
    Platform& platform_;
    std::vector<std::unique_ptr<HostService>> services_;
};

}  // namespace vorandell
