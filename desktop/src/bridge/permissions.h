#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vorandell {

// Which commands the page in each window may call. An entry is either a full
// command name ("plugin:dialog|message") or a whole service ("plugin:notification|*").
class PermissionTable {
public:
    PermissionTable() = default;

    // {"main": ["plugin:dialog|message", "plugin:notification|*"], ...}
    static PermissionTable fromJson(const nlohmann::json& grants);

    bool allows(std::string_view window, std::string_view command) const;

private:
    std::map<std::string, std::vector<std::string>, std::less<>> grants_;
};

// "plugin:updater|check" -> service "updater", name "check"; empty when malformed.
struct CommandName {
    std::string service;
    std::string name;
};
CommandName parseCommandName(std::string_view command);

}  // namespace vorandell
