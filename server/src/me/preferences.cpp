#include "me/preferences.h"

#include <string>

namespace vorandell::me {

using nlohmann::json;

const json& defaultPreferences() {
  static const json defaults = {
      {"language", "es"},
      {"themeMode", "system"},
      {"themeId", "default"},
      {"density", "compact"},
      {"dateFormat", "auto"},
      {"timeFormat", "auto"},
      {"notificationTone", "melodic"},
      {"defaultLanding", "/dashboard"},
      {"emailNotifications", true},
      {"digestEnabled", false},
      {"digestHour", 7},
      {"inAppNotifications", true},
      {"desktopNotifications", true},
      {"mobileNotifications", true},
      {"webPushNotifications", false},
      {"notificationSounds", {{"enabled", true}, {"volume", 0.7}, {"events", json::object()}}},
      {"notificationEvents", json::object()},
      {"dnd", {{"enabled", false}, {"windows", json::array()}, {"allowCritical", true}}},
      {"activeViews", json::object()},
      {"panelActive", json::object()},
      {"activeContext", nullptr},
  };
  return defaults;
}

json effectivePreferences(const json& stored) {
  json out = defaultPreferences();
  if (stored.is_object()) {
    for (const auto& item : stored.items()) out[item.key()] = item.value();
  }
  return out;
}

namespace {

using Problem = std::optional<std::string>;

bool shortString(const json& v, std::size_t max = 200) { return v.is_string() && v.get_ref<const std::string&>().size() <= max; }

// An object of at most `maxEntries` entries with short keys, each value checked by `value`.
template <typename Check>
Problem mapOf(const json& v, Check value, std::size_t maxEntries = 200) {
  if (!v.is_object()) return "must be an object";
  if (v.size() > maxEntries) return "has too many entries";
  for (const auto& item : v.items()) {
    if (item.key().empty() || item.key().size() > 100) return "has an invalid key";
    if (auto p = value(item.value())) return "[" + item.key() + "] " + *p;
  }
  return std::nullopt;
}

Problem soundKindOrNull(const json& v) {
  return v.is_null() || shortString(v, 40) ? Problem() : Problem("must be a sound name or null");
}

Problem notificationSounds(const json& v) {
  if (!v.is_object()) return "must be an object";
  for (const auto& item : v.items()) {
    const auto& key = item.key();
    if (key == "enabled") {
      if (!item.value().is_boolean()) return "enabled must be true or false";
    } else if (key == "volume") {
      if (!item.value().is_number() || item.value().get<double>() < 0 || item.value().get<double>() > 1) {
        return "volume must be a number from 0 to 1";
      }
    } else if (key == "events") {
      if (auto p = mapOf(item.value(), soundKindOrNull)) return "events " + *p;
    } else {
      return key + " is not a known field";
    }
  }
  return std::nullopt;
}

Problem dnd(const json& v) {
  if (!v.is_object()) return "must be an object";
  for (const auto& item : v.items()) {
    const auto& key = item.key();
    if (key == "enabled" || key == "allowCritical") {
      if (!item.value().is_boolean()) return key + " must be true or false";
    } else if (key == "windows") {
      if (!item.value().is_array() || item.value().size() > 20) return "windows must be a list of at most 20";
      for (const auto& w : item.value()) {
        const bool valid = w.is_object() && w.size() == 2 && w.contains("start") && w.contains("end") &&
                           w["start"].is_string() && w["end"].is_string() && api::isHourMinute(w["start"].get<std::string>()) &&
                           api::isHourMinute(w["end"].get<std::string>());
        if (!valid) return "each window must be { start, end } as HH:mm";
      }
    } else {
      return key + " is not a known field";
    }
  }
  return std::nullopt;
}

Problem activeContext(const json& v) {
  if (v.is_null()) return std::nullopt;
  if (!v.is_object()) return "must be an object or null";
  for (const auto& item : v.items()) {
    if (item.key() != "groupId" && item.key() != "teamId" && item.key() != "view") return item.key() + " is not a known field";
    if (!item.value().is_null() && !shortString(item.value())) return item.key() + " must be a string or null";
  }
  return std::nullopt;
}

}  // namespace

void checkPreferenceChange(api::Fields& f, const json& change) {
  f.onlyKnown({"language", "themeMode", "themeId", "density", "dateFormat", "timeFormat", "notificationTone",
               "defaultLanding", "emailNotifications", "digestEnabled", "digestHour", "inAppNotifications",
               "desktopNotifications", "mobileNotifications", "webPushNotifications", "notificationSounds",
               "notificationEvents", "dnd", "activeViews", "panelActive", "activeContext"});
  f.optionalEnum("language", {"es", "en"});
  f.optionalEnum("themeMode", {"light", "dark", "system"});
  f.optionalEnum("themeId",
                 {"default", "mandarin", "mint", "blueberry", "lavender", "raspberry", "indigo", "gray", "charcoal"});
  f.optionalEnum("density", {"compact", "comfortable"});
  f.optionalEnum("dateFormat", {"auto", "DD/MM/YYYY", "MM/DD/YYYY", "YYYY-MM-DD"});
  f.optionalEnum("timeFormat", {"auto", "12h", "24h"});
  f.optionalEnum("notificationTone",
                 {"none", "chime", "bell", "pulse", "urgent", "soft", "melodic", "bright", "gentle", "alert"});
  if (change.contains("defaultLanding")) {
    const auto& v = change["defaultLanding"];
    if (!shortString(v) || v.get<std::string>().rfind('/', 0) != 0) f.problem("defaultLanding", "must be a path starting with /");
  }
  for (const char* flag : {"emailNotifications", "digestEnabled", "inAppNotifications", "desktopNotifications",
                           "mobileNotifications", "webPushNotifications"}) {
    f.optionalBool(flag);
  }
  f.optionalInt("digestHour", 0, 23);
  f.optionalJson("notificationSounds", notificationSounds);
  f.optionalJson("notificationEvents", [](const json& v) {
    return mapOf(v, [](const json& e) -> Problem {
      const bool valid = e.is_object() && e.size() <= 1 && (!e.contains("enabled") || e["enabled"].is_boolean());
      return valid ? Problem() : Problem("must be { enabled: boolean }");
    });
  });
  f.optionalJson("dnd", dnd);
  const auto stringMap = [](const json& v) {
    return mapOf(v, [](const json& e) { return shortString(e) ? Problem() : Problem("must be a string"); });
  };
  f.optionalJson("activeViews", stringMap);
  f.optionalJson("panelActive", stringMap);
  f.optionalJson("activeContext", activeContext);
}

}  // namespace vorandell::me
