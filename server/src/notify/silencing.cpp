#include "notify/silencing.h"

#include "notify/local_time.h"

namespace vorandell::notify {

using nlohmann::json;

namespace {

int minutesOf(const std::string& hhmm) { return std::stoi(hhmm.substr(0, 2)) * 60 + std::stoi(hhmm.substr(3, 2)); }

bool isTime(const json& v) { return v.is_string() && v.get_ref<const std::string&>().size() == 5; }

}  // namespace

bool isCritical(const std::string& type) { return type == "reminder_overdue" || type == "task_overdue"; }

bool inQuietHours(const json& dnd, int minuteOfDay, const std::string& type) {
  if (!dnd.is_object() || dnd.value("enabled", false) != true) return false;
  if (isCritical(type) && dnd.value("allowCritical", true)) return false;
  const auto windows = dnd.find("windows");
  if (windows == dnd.end() || !windows->is_array() || windows->empty()) return true;
  for (const auto& w : *windows) {
    if (!w.is_object() || !isTime(w.value("start", json())) || !isTime(w.value("end", json()))) continue;
    const int start = minutesOf(w["start"].get<std::string>()), end = minutesOf(w["end"].get<std::string>());
    const bool inside = start < end ? minuteOfDay >= start && minuteOfDay < end
                                    : minuteOfDay >= start || minuteOfDay < end;
    if (inside) return true;
  }
  return false;
}

bool quietAt(const json& dnd, const std::string& zone, std::int64_t instant, const std::string& type) {
  return inQuietHours(dnd, localTimeOf(instant, zone).minuteOfDay(), type);
}

bool silencedFor(store::Connection& db, std::int64_t userId, const std::string& type, std::int64_t now) {
  auto st = db.query("SELECT preferences_json FROM users WHERE id = ?", userId);
  if (!st.step()) return false;
  const json preferences = json::parse(st.text(0), nullptr, false);
  if (!preferences.is_object()) return false;
  const auto events = preferences.find("notificationEvents");
  if (events != preferences.end() && events->is_object() && events->contains(type)) {
    const auto& entry = (*events)[type];
    if (entry.is_object() && entry.value("enabled", json()) == json(false)) return true;
  }
  const auto dnd = preferences.find("dnd");
  return dnd != preferences.end() && quietAt(*dnd, userZone(db, userId), now, type);
}

bool wantsWebPush(store::Connection& db, std::int64_t userId) {
  auto st = db.query("SELECT json_extract(preferences_json, '$.webPushNotifications') FROM users WHERE id = ?", userId);
  return st.step() && !st.isNull(0) && st.i64(0) == 1;
}

}  // namespace vorandell::notify
