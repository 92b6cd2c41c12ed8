#include "notify/deep_link.h"

namespace vorandell::notify {

std::string deepLinkOf(const nlohmann::json& data) {
  const auto id = [&](const char* name) {
    const auto found = data.find(name);
    return found != data.end() && found->is_string() ? found->get<std::string>() : std::string();
  };
  if (!id("taskPublicId").empty()) return "/tasks?taskId=" + id("taskPublicId");
  if (!id("reminderPublicId").empty()) return "/reminders?reminderId=" + id("reminderPublicId");
  return {};
}

}  // namespace vorandell::notify
