#include "work/notice.h"

namespace vorandell::work {

std::optional<std::int64_t> nextNoticeAt(const NoticeSettings& s, std::int64_t now) {
  if (!s.open) return std::nullopt;
  std::optional<std::int64_t> first;
  if (s.override) first = s.customAt;
  else if (s.dueAt) first = *s.dueAt - s.leadMinutes.value_or(0) * 60;
  if (!first) return std::nullopt;
  if (*first >= now) return first;
  if (!s.repeatMinutes || *s.repeatMinutes <= 0) return std::nullopt;
  const std::int64_t period = *s.repeatMinutes * 60;
  const std::int64_t periodsPassed = (now - *first + period - 1) / period;
  return *first + periodsPassed * period;
}

}  // namespace vorandell::work
