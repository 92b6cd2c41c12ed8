/*
 * Connects the page's update commands to one shared Updater. A handler reads its arguments first,
 * then passes the blocking work to a background thread, and the result, error or progress events
 * return through the main thread to the page. Download and install name their update by the rid
 * argument. Shutdown asks the Updater to cancel.
 */
#include "services/services.h"
#include "update/updater.h"

#include <memory>

namespace vorandell {
namespace {

// Only unsigned JSON integers pass: -1, 1.0, "1" and a missing rid all throw.
std::uint64_t ridOf(const nlohmann::json& args) {
    auto it = args.find("rid");
    if (it == args.end() || !it->is_number_unsigned()) throw std::runtime_error("rid must be an update id");
    return it->get<std::uint64_t>();
}

// A channel argument arrives as {"__channel__": id}; without one, events go nowhere.
std::optional<std::uint64_t> channelOf(const nlohmann::json& args) {
    auto it = args.find("onEvent");
    // A malformed channel is treated like an absent one, so the command still runs, without
    // events.
    if (it == args.end() || !it->is_object() || !it->contains("__channel__") ||
        !(*it)["__channel__"].is_number_unsigned())
        return std::nullopt;
    return (*it)["__channel__"].get<std::uint64_t>();
}

class UpdaterService final : public HostService {
public:
    void setup(const AppContext& context, CommandDispatcher& commands, Platform& platform) override {
        updater_ = std::make_shared<Updater>(context.updater, context.version, context.versionText,
                                             context.executable.parent_path());
        // The handlers capture this local pointer by value instead of the service itself, so work
        // still running keeps the Updater alive after the service is gone.
        auto updater = updater_;
        Platform* host = &platform;

        // Runs blocking updater work off the main thread and answers on it.
        auto inBackground = [host](ReplyPtr reply, std::function<nlohmann::json()> work) {
            host->runInBackground([host, reply, work = std::move(work)] {
                // Exceptions are caught on the worker and carried over as text, so a failed update
                // reaches the page as a rejection.
                try {
                    auto value = work();
                    host->runOnMain([reply, value = std::move(value)] { reply->resolve(value); });
                } catch (const std::exception& e) {
                    host->runOnMain([reply, message = std::string(e.what())] { reply->reject(message); });
                }
            });
        };
        auto eventsFor = [host](const nlohmann::json& args) -> Updater::EventSink {
            auto channel = channelOf(args);
            if (!channel) return [](const nlohmann::json&) {};
            return [host, id = *channel](const nlohmann::json& event) {
                // The event is copied into the task because the Updater's reference may be gone by
                // the time the main thread runs it.
                host->runOnMain([host, id, event] { host->emitToChannel(id, event); });
            };
        };

        commands.registerCommand("plugin:updater|check", [=](const Invocation& call, ReplyPtr reply) {
            auto options = requestOptions(updater->config(), call.args.value("headers", nlohmann::json()));
            // An empty result is answered with null, not with a rejection.
            inBackground(reply, [=] { return updater->check(options).value_or(nullptr); });
        });
        commands.registerCommand("plugin:updater|download", [=](const Invocation& call, ReplyPtr reply) {
            // A bad rid throws here, before any background work starts.
            auto rid = ridOf(call.args);
            auto options = requestOptions(updater->config(), call.args.value("headers", nlohmann::json()));
            auto events = eventsFor(call.args);
            inBackground(reply, [=] {
                updater->download(rid, options, events);
                return nlohmann::json();
            });
        });
        commands.registerCommand("plugin:updater|install", [=](const Invocation& call, ReplyPtr reply) {
            auto rid = ridOf(call.args);
            inBackground(reply, [=] {
                updater->install(rid);
                return nlohmann::json();
            });
        });
        commands.registerCommand("plugin:updater|download_and_install", [=](const Invocation& call, ReplyPtr reply) {
            auto rid = ridOf(call.args);
            auto options = requestOptions(updater->config(), call.args.value("headers", nlohmann::json()));
            auto events = eventsFor(call.args);
            inBackground(reply, [=] {
                // If download throws, install is skipped and the reply is rejected.
                updater->download(rid, options, events);
                updater->install(rid);
                return nlohmann::json();
            });
        });
    }

    void shutdown() override {
        // The pointer is null until setup has run.
        if (updater_) updater_->cancel();
    }

private:
    std::shared_ptr<Updater> updater_;
};

}  // namespace

std::unique_ptr<HostService> updaterService() { return std::make_unique<UpdaterService>(); }

}  // namespace vorandell
