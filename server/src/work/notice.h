#pragma once
// When an item's notice is next due, for the notification scheduler: the notice of the current
// occurrence (lead minutes before the due instant, or the custom instant), then a re-notice every
// repeat period until the item is done. Completing a recurring item moves its due instant to the
// next occurrence, which brings that occurrence's notice.
#include <cstdint>
#include <optional>

namespace vorandell::work {

struct NoticeSettings {
  std::optional<std::int64_t> dueAt;          // the current occurrence, Unix seconds
  std::optional<std::int64_t> leadMinutes;    // null: at the due instant
  bool override = false;                      // notice at `customAt` instead
  std::optional<std::int64_t> customAt;
  std::optional<std::int64_t> repeatMinutes;  // null: no re-notice
  bool open = true;                           // done and cancelled items are not notified
};

// The first notice or re-notice at or after `now`; nullopt when none is pending (closed, no
// instant to notify at, or the only notice is past and nothing repeats). Minutes are real elapsed
// minutes, so "60 before" a 09:00 due instant just after a daylight-saving change is 08:00 local.
std::optional<std::int64_t> nextNoticeAt(const NoticeSettings& settings, std::int64_t now);

}  // namespace vorandell::work
