#pragma once

#include "bridge/permissions.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace vorandell {

// The answer to one page call. Exactly one of resolve/reject takes effect;
// later calls are ignored, so a handler cannot answer twice by accident.
class Reply {
public:
    virtual ~Reply() = default;
    void resolve(const nlohmann::json& value);
    void reject(const std::string& message);
    bool answered() const { return answered_; }

protected:
    virtual void sendValue(const nlohmann::json& value) = 0;
    virtual void sendError(const std::string& message) = 0;

private:
    bool answered_ = false;
};
using ReplyPtr = std::shared_ptr<Reply>;

struct Invocation {
    std::string window;   // label of the calling window
    std::string origin;   // origin of the calling document, e.g. "app://localhost"
    bool mainFrame = false;
    std::string command;  // "plugin:<service>|<command>"
    nlohmann::json args = nlohmann::json::object();
};

using CommandHandler = std::function<void(const Invocation&, ReplyPtr)>;

// Routes page calls to the host services, after checking who is calling and
// whether the permission table grants the command to that window.
class CommandDispatcher {
public:
    CommandDispatcher(PermissionTable permissions, std::string trustedOrigin);

    void registerCommand(const std::string& command, CommandHandler handler);
    void dispatch(const Invocation& call, ReplyPtr reply) const;

private:
    PermissionTable permissions_;
    std::string trustedOrigin_;
    std::map<std::string, CommandHandler, std::less<>> handlers_;
};

}  // namespace vorandell
