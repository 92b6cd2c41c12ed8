#pragma once
// Where in the web client a notification leads: the item it is about.
#include <string>

#include <nlohmann/json.hpp>

namespace vorandell::notify {

// "/tasks?taskId=…" or "/reminders?reminderId=…" from a notification's `data`; empty when it names
// no item.
std::string deepLinkOf(const nlohmann::json& data);

}  // namespace vorandell::notify
