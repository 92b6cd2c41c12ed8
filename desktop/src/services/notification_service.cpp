/*
 * Supplies the notification page script, with the platform filled in, and answers three commands.
 * Both permission commands resolve at once; notify checks its options, hands title and body to the
 * platform and then resolves.
 */
#include "scripts/page_scripts.h"
#include "services/services.h"

namespace vorandell {
namespace {

class NotificationService final : public HostService {
public:
    std::optional<PageScript> pageScript() const override {
        std::string source(scripts::notification());
        // The script must contain the marker: without it find gives npos and replace throws
        // std::out_of_range.
        const auto marker = source.find(scripts::kWindowsMarker);
        source.replace(marker, scripts::kWindowsMarker.size(), platformIsWindows() ? "true" : "false");
        return PageScript{std::move(source)};
    }

    void setup(const AppContext&, CommandDispatcher& commands, Platform& platform) override {
        // Desktop notifications on this platform need no user consent.
        commands.registerCommand("plugin:notification|is_permission_granted",
                                 [](const Invocation&, ReplyPtr reply) { reply->resolve(true); });
        commands.registerCommand("plugin:notification|request_permission",
                                 [](const Invocation&, ReplyPtr reply) { reply->resolve("granted"); });
        commands.registerCommand("plugin:notification|notify", [&platform](const Invocation& call, ReplyPtr reply) {
            const auto& options = call.args.value("options", nlohmann::json::object());
            // The contains test must come before the lookup, because operator[] on a const json
            // requires the key to exist.
            if (!options.is_object() || !options.contains("title") || !options["title"].is_string()) {
                reply->reject("notify needs options with a title");
                return;
            }
            std::optional<std::string> body;
            // A body that is not a string is dropped, and the notification still goes out.
            if (options.contains("body") && options["body"].is_string()) body = options["body"].get<std::string>();
            platform.sendNotification(options["title"].get<std::string>(), body);
            reply->resolve(nullptr);
        });
    }
};

}  // namespace

std::unique_ptr<HostService> notificationService() { return std::make_unique<NotificationService>(); }

}  // namespace vorandell
