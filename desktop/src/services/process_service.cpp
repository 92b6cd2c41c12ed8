/*
 * Registers commands that end or restart the program and commands that read the application's
 * identity. The application service also turns the configured server address into a page script;
 * setup stores that address, so it has to run before pageScript is asked for it. Handlers keep
 * references to the context and platform, which must therefore outlive the registered commands.
 */
#include "services/services.h"

namespace vorandell {
namespace {

class ProcessService final : public HostService {
public:
    void setup(const AppContext& context, CommandDispatcher& commands, Platform& platform) override {
        commands.registerCommand("plugin:process|exit", [&platform](const Invocation& call, ReplyPtr reply) {
            // The default is a json value so the argument keeps its type: 1.5 reaches the check
            // below and is rejected, where an int default would turn it into 1.
            const auto code = call.args.value("code", nlohmann::json(0));
            if (!code.is_number_integer()) {
                reply->reject("exit code must be an integer");
                return;
            }
            // The reply is resolved before the platform is told to stop.
            reply->resolve(nullptr);
            platform.exit(code.get<int>());
        });
        commands.registerCommand("plugin:process|restart", [&platform, &context](const Invocation&, ReplyPtr reply) {
            reply->resolve(nullptr);
            platform.restart(context.executable);
        });
    }
};

class ApplicationService final : public HostService {
public:
    // The page reads the server address before its first request, so it is set before any of
    // its scripts run rather than asked for through a command.
    std::optional<PageScript> pageScript() const override {
        if (apiUrl_.empty()) return std::nullopt;
        // dump() writes a quoted and escaped literal, so a quote or backslash in the address stays
        // inside the string.
        return PageScript{"Object.defineProperty(window, '__VORANDELL_API_URL__', {value: " +
                          nlohmann::json(apiUrl_).dump() + ", writable: false, configurable: false});"};
    }

    void setup(const AppContext& context, CommandDispatcher& commands, Platform&) override {
        apiUrl_ = context.apiUrl;
        commands.registerCommand("plugin:app|version", [&context](const Invocation&, ReplyPtr reply) {
            reply->resolve(context.versionText);
        });
        commands.registerCommand("plugin:app|name", [&context](const Invocation&, ReplyPtr reply) {
            reply->resolve(context.productName);
        });
        commands.registerCommand("plugin:app|identifier", [&context](const Invocation&, ReplyPtr reply) {
            reply->resolve(context.identifier);
        });
    }

private:
    std::string apiUrl_;
};

}  // namespace

std::unique_ptr<HostService> processService() { return std::make_unique<ProcessService>(); }
std::unique_ptr<HostService> applicationService() { return std::make_unique<ApplicationService>(); }

}  // namespace vorandell
