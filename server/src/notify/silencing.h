#pragma once
// Whether a notification reaches the user quietly (stored, listed and counted, but no sound,
// desktop alert or push): the item's desktop switch is off, the user switched its type off, or it
// arrives inside a do-not-disturb window. silencedFor is the one place this is decided: the
// notifier stamps its answer on the notification (`data.silenced`) and Web Push sends only what it
// did not silence, for event notifications and scheduled notices alike.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "store/db.h"

namespace vorandell::notify {

// The overdue notices: they may break through do-not-disturb when the user allows critical ones.
bool isCritical(const std::string& type);

// `dnd` as the preferences hold it: {enabled, allowCritical, windows: [{start: "HH:mm", end}]}, at
// a local minute of the day. A window whose end is before its start wraps past midnight
// (22:00–07:00); one whose end equals its start covers the whole day; the end is not inside.
// Do-not-disturb on without any window is quiet all day.
bool inQuietHours(const nlohmann::json& dnd, int minuteOfDay, const std::string& type);

// The same at `instant`, read on the wall clock of `zone`: on the night the clocks go forward a
// window over the skipped hour is shorter, and on the night they go back a window over the
// repeated hour holds both times round.
bool quietAt(const nlohmann::json& dnd, const std::string& zone, std::int64_t instant, const std::string& type);

// The user's preferences in the user's zone (their own, else the organisation's, else UTC) at `now`.
bool silencedFor(store::Connection& db, std::int64_t userId, const std::string& type, std::int64_t now);

// Whether the user switched Web Push on (`webPushNotifications`, off by default).
bool wantsWebPush(store::Connection& db, std::int64_t userId);

}  // namespace vorandell::notify
