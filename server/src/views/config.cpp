/*
 * Checks the `config` member of a saved view and hands back its text unaltered. readConfig cuts
 * that member out of the raw body, parses the slice by itself and runs the checks one after the
 * other, so at most one problem is recorded per call. The parsed value serves the checks and is
 * then dropped.
 */
#include "views/config.h"

#include <algorithm>
#include <array>

#include "api/raw_json.h"

namespace vorandell::views {

namespace {

constexpr std::array<std::string_view, 5> kTypes = {"list", "board", "calendar", "timeline", "table"};
constexpr std::array<std::string_view, 8> kGroupings = {"none", "date", "status", "priority",
                                                        "tag",  "group", "team", "assignee"};

template <std::size_t N>
bool oneOf(const nlohmann::json& value, const std::array<std::string_view, N>& allowed) {
  // The type test must come first, because get_ref throws when the value is not a string.
  return value.is_string() &&
         std::find(allowed.begin(), allowed.end(), value.get_ref<const std::string&>()) != allowed.end();
}

}  // namespace

std::optional<std::string> readConfig(api::Fields& f, const nlohmann::json& body, std::string_view bodyText) {
  if (!body.contains("config")) {
    f.problem("config", "is required");
    return std::nullopt;
  }
  // The checks read the very text that is stored, whatever the parser makes of repeated members.
  const auto text = api::rawMember(bodyText, "config");
  // With exceptions off, broken text parses to a discarded value. Like the null used when no
  // member is found, it is not an object, so both end in the first branch, and `text` is known to
  // be set in the later ones.
  const auto config = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!config.is_object()) {
    f.problem("config", "must be an object");
  } else if (text->size() > kMaxConfigBytes) {
    f.problem("config", "must be at most " + std::to_string(kMaxConfigBytes) + " bytes of JSON");
  } else if (!config.contains("type") || !oneOf(config["type"], kTypes)) {
    // `contains` guards the [] access: `config` is const, and looking up a missing key in a const
    // json is undefined.
    f.problem("config", "type must be one of: list, board, calendar, timeline, table");
  } else if (!config.contains("groupBy") || !oneOf(config["groupBy"], kGroupings)) {
    f.problem("config", "groupBy must be one of: none, date, status, priority, tag, group, team, assignee");
  } else {
    return std::string(*text);
  }
  return std::nullopt;
}

}  // namespace vorandell::views
