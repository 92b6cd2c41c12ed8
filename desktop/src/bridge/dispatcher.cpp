/*
 * Decides whether a page call reaches its handler. A call passes the caller check, the permission
 * table, the handler lookup and the argument check in that order, and the first failure rejects
 * the reply. Permission comes before lookup, so a window learns that a command is missing only if
 * it was granted.
 */
#include "bridge/dispatcher.h"

#include <exception>
#include <stdexcept>

namespace vorandell {

void Reply::resolve(const nlohmann::json& value) {
    if (answered_) return;
    // Set before sending, so a second answer is ignored even if sending throws.
    answered_ = true;
    sendValue(value);
}

void Reply::reject(const std::string& message) {
    if (answered_) return;
    answered_ = true;
    sendError(message);
}

CommandDispatcher::CommandDispatcher(PermissionTable permissions, std::string trustedOrigin)
    : permissions_(std::move(permissions)), trustedOrigin_(std::move(trustedOrigin)) {}

void CommandDispatcher::registerCommand(const std::string& command, CommandHandler handler) {
    if (parseCommandName(command).service.empty()) throw std::invalid_argument("malformed command name: " + command);
    // Registering the same name again replaces the earlier handler.
    handlers_[command] = std::move(handler);
}

void CommandDispatcher::dispatch(const Invocation& call, ReplyPtr reply) const {
    if (!call.mainFrame || call.origin != trustedOrigin_) {
        reply->reject("command " + call.command + " refused: the caller is not the host's own page");
        return;
    }
    if (!permissions_.allows(call.window, call.command)) {
        reply->reject("command " + call.command + " not allowed for window " + call.window);
        return;
    }
    auto it = handlers_.find(call.command);
    if (it == handlers_.end()) {
        reply->reject("command " + call.command + " is not available in this host");
        return;
    }
    if (!call.args.is_object()) {
        reply->reject("command " + call.command + ": arguments must be an object");
        return;
    }
    try {
        // The handler gets its own copy of the shared pointer and may answer later; this one stays
        // usable for the rejection below.
        it->second(call, reply);
    } catch (const std::exception& e) {
        reply->reject(call.command + ": " + e.what());
    }
}

}  // namespace vorandell
