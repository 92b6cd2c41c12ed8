/*
 * Parses command names of the form "plugin:service|command" and checks them against the grants of
 * each window. Grants are validated when the table is loaded, so a malformed entry stops start-up,
 * and allows() can then compare plain strings.
 */
#include "bridge/permissions.h"

#include <algorithm>
#include <stdexcept>

namespace vorandell {
namespace {

bool validName(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

}  // namespace

// Both fields are empty on failure, so callers test service alone. The split is at the first bar:
// "plugin:a|b|c" gives the name "b|c", which validName refuses because of the bar.
CommandName parseCommandName(std::string_view command) {
    constexpr std::string_view prefix = "plugin:";
    if (command.substr(0, prefix.size()) != prefix) return {};
    command.remove_prefix(prefix.size());
    auto bar = command.find('|');
    if (bar == std::string_view::npos) return {};
    auto service = command.substr(0, bar);
    auto name = command.substr(bar + 1);
    if (!validName(service) || !validName(name)) return {};
    return {std::string(service), std::string(name)};
}

namespace {

bool validGrant(const std::string& grant) {
    // Swaps the star for a sample name so that the normal parser can judge the rest:
    // "plugin:dialog|*" is tested as "plugin:dialog|any". A star elsewhere fails validName.
    if (grant.ends_with("|*")) return !parseCommandName(grant.substr(0, grant.size() - 1) + "any").service.empty();
    return !parseCommandName(grant).service.empty();
}

}  // namespace

PermissionTable PermissionTable::fromJson(const nlohmann::json& grants) {
    if (!grants.is_object()) throw std::runtime_error("permissions must map window labels to command lists");
    PermissionTable table;
    for (const auto& [window, commands] : grants.items()) {
        if (!commands.is_array()) throw std::runtime_error("permissions of window " + window + " must be a list");
        // Creates the entry even for an empty list; such a window is known but may call nothing.
        auto& list = table.grants_[window];
        for (const auto& entry : commands) {
            const auto text = entry.get<std::string>();
            if (!validGrant(text))
                throw std::runtime_error("malformed permission entry: " + text);
            list.push_back(text);
        }
    }
    return table;
}

bool PermissionTable::allows(std::string_view window, std::string_view command) const {
    const auto name = parseCommandName(command);
    // Parsing first matters: a page that sends "plugin:dialog|*" as its command would otherwise
    // equal the wildcard grant itself.
    if (name.service.empty()) return false;
    auto it = grants_.find(window);
    if (it == grants_.end()) return false;
    const auto wholeService = "plugin:" + name.service + "|*";
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](const std::string& grant) { return grant == command || grant == wholeService; });
}

}  // namespace vorandell
