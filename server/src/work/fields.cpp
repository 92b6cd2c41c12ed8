/*
 * Parses the request fields that work items and checklist entries share, and formats optional
 * values for the answers. A bad value is noted in the api::Fields collector and the reader returns
 * an empty result, so the caller has to run f.check() before it acts on what it got. In a Patch,
 * present without a value means an explicit null.
 */
#include "work/fields.h"

#include <algorithm>
#include <regex>

#include "util/clock.h"
#include "work/schedule.h"

namespace vorandell::work {

using nlohmann::json;

api::Patch<std::int64_t> instantField(api::Fields& f, const json& body, const char* name, bool nullable) {
  api::Patch<std::int64_t> out;
  if (!body.contains(name)) return out;
  const auto& value = body[name];
  if (value.is_null() && nullable) {
    out.present = true;
    return out;
  }
  // A value that is not a string is treated like unreadable text. On failure present stays false,
  // so the error is not taken for a request to clear the field.
  const auto parsed = value.is_string() ? parseInstant(value.get<std::string>()) : std::nullopt;
  if (!parsed) {
    f.problem(name, "must be an ISO 8601 instant such as 2026-03-28T08:00:00.000Z");
    return out;
  }
  out.present = true;
  out.value = parsed;
  return out;
}

api::Patch<std::int64_t> nullableInt(api::Fields& f, const json& body, const char* name, std::int64_t min,
                                     std::int64_t max) {
  api::Patch<std::int64_t> out;
  if (!body.contains(name)) return out;
  if (body[name].is_null()) {
    out.present = true;
    return out;
  }
  out.value = f.optionalInt(name, min, max);
  // Null was handled above, so a missing value here means a refused number and must not count as
  // sent.
  out.present = out.value.has_value();
  return out;
}

std::optional<std::vector<std::string>> idList(api::Fields& f, const json& body, const char* name, std::size_t max) {
  if (!body.contains(name)) return std::nullopt;
  static const std::regex idPattern(R"(^[A-Za-z0-9_-]{1,64}$)");
  const auto& value = body[name];
  // The size limit applies before duplicates are dropped.
  const bool valid = value.is_array() && value.size() <= max && std::all_of(value.begin(), value.end(), [](const json& v) {
    return v.is_string() && std::regex_match(v.get_ref<const std::string&>(), idPattern);
  });
  if (!valid) {
    f.problem(name, "must be an array of at most " + std::to_string(max) + " ids");
    return std::nullopt;
  }
  std::vector<std::string> ids;
  for (const auto& v : value) {
    // Keeps the first of equal ids and the order sent: a, b, a becomes a, b.
    if (std::find(ids.begin(), ids.end(), v.get<std::string>()) == ids.end()) ids.push_back(v.get<std::string>());
  }
  return ids;
}

api::Patch<std::string> optionalComment(api::Fields& f, const char* name, std::size_t max) {
  auto out = f.patchText(name, {.min = 0, .max = max, .nullable = true, .multiLine = true});
  // Turns empty text into null while present stays true, so sending "" clears a stored comment.
  if (out.value && out.value->empty()) out.value.reset();
  return out;
}

json isoOrNull(const std::optional<std::int64_t>& seconds) {
  return seconds ? json(util::isoFromSeconds(*seconds)) : json(nullptr);
}

json textOrNull(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }

}  // namespace vorandell::work
