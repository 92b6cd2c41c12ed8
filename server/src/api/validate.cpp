#include "api/validate.h"

#include <algorithm>
#include <filesystem>
#include <regex>

#include "api/errors.h"

namespace vorandell::api {

std::size_t utf8Length(std::string_view s) {
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

std::string trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(first, last - first + 1));
}

bool isEmail(std::string_view s) {
  static const std::regex pattern(R"(^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)+$)");
  return s.size() <= 254 && std::regex_match(s.begin(), s.end(), pattern);
}

bool isSlug(std::string_view s) {
  static const std::regex pattern(R"(^[a-z0-9]+(?:-[a-z0-9]+)*$)");
  return !s.empty() && s.size() <= 63 && std::regex_match(s.begin(), s.end(), pattern);
}

bool isPhone(std::string_view s) {
  static const std::regex pattern(R"(^\+[1-9][0-9]{6,14}$)");
  return std::regex_match(s.begin(), s.end(), pattern);
}

bool isTimeZone(std::string_view s) {
  // The name is checked against a strict shape before it is used as a path into the zone database.
  static const std::regex pattern(R"(^(?:[A-Za-z][A-Za-z0-9_+-]*)(?:/[A-Za-z0-9][A-Za-z0-9_+-]*){0,2}$)");
  if (s.size() > 64 || !std::regex_match(s.begin(), s.end(), pattern)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::path("/usr/share/zoneinfo") / std::string(s), ec);
}

bool isHourMinute(std::string_view s) {
  static const std::regex pattern(R"(^(?:[01][0-9]|2[0-3]):[0-5][0-9]$)");
  return std::regex_match(s.begin(), s.end(), pattern);
}

namespace {
bool isUrl(std::string_view s) {
  return s.rfind("https://", 0) == 0 || s.rfind("http://", 0) == 0 || s.rfind("data:image/", 0) == 0;
}

const char* formatProblem(Format format, std::string_view value) {
  switch (format) {
    case Format::Any: return nullptr;
    case Format::Email: return isEmail(value) ? nullptr : "must be a valid e-mail address";
    case Format::Slug:
      return isSlug(value) ? nullptr : "must use a-z, 0-9 and single dashes, without a dash at either end";
    case Format::Phone: return isPhone(value) ? nullptr : "must be + followed by the country code and digits";
    case Format::TimeZone: return isTimeZone(value) ? nullptr : "must be a known IANA time zone";
    case Format::Url: return isUrl(value) ? nullptr : "must be an http(s) address or a data:image address";
    case Format::HourMinute: return isHourMinute(value) ? nullptr : "must be a time as HH:mm";
  }
  return nullptr;
}
}  // namespace

void Fields::problem(const std::string& field, const std::string& message) {
  if (!details_.contains(field)) details_[field] = message;
}

std::optional<std::string> Fields::text(const char* name, const nlohmann::json& value, const TextRule& rule) {
  if (!value.is_string()) {
    problem(name, "must be a string");
    return std::nullopt;
  }
  std::string s = rule.trim ? trimmed(value.get_ref<const std::string&>()) : value.get<std::string>();
  const std::size_t length = utf8Length(s);
  if (length < rule.min) {
    problem(name, rule.min == 1 ? "must not be empty" : "must have at least " + std::to_string(rule.min) + " characters");
    return std::nullopt;
  }
  if (length > rule.max) {
    problem(name, "must have at most " + std::to_string(rule.max) + " characters");
    return std::nullopt;
  }
  if (!rule.multiLine && std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
    problem(name, "must not contain control characters");
    return std::nullopt;
  }
  if (const char* p = formatProblem(rule.format, s)) {
    problem(name, p);
    return std::nullopt;
  }
  return s;
}

std::string Fields::requiredText(const char* name, TextRule rule) {
  if (!body_.contains(name) || body_[name].is_null()) {
    problem(name, "is required");
    return {};
  }
  return text(name, body_[name], rule).value_or("");
}

std::optional<std::string> Fields::optionalText(const char* name, TextRule rule) {
  auto p = patchText(name, rule);
  return p.value;
}

Patch<std::string> Fields::patchText(const char* name, TextRule rule) {
  Patch<std::string> out;
  if (!body_.contains(name)) return out;
  const auto& value = body_[name];
  if (value.is_null()) {
    if (rule.nullable) out.present = true;
    else problem(name, "must not be null");
    return out;
  }
  out.value = text(name, value, rule);
  out.present = out.value.has_value();
  return out;
}

std::optional<std::string> Fields::optionalEnum(const char* name, std::initializer_list<std::string_view> values) {
  if (!body_.contains(name)) return std::nullopt;
  const auto& value = body_[name];
  if (value.is_string() && std::find(values.begin(), values.end(), value.get_ref<const std::string&>()) != values.end()) {
    return value.get<std::string>();
  }
  std::string list;
  for (auto v : values) list += (list.empty() ? "" : ", ") + std::string(v);
  problem(name, "must be one of: " + list);
  return std::nullopt;
}

std::string Fields::requiredEnum(const char* name, std::initializer_list<std::string_view> values) {
  if (!body_.contains(name)) {
    problem(name, "is required");
    return {};
  }
  return optionalEnum(name, values).value_or("");
}

std::optional<bool> Fields::optionalBool(const char* name) {
  if (!body_.contains(name)) return std::nullopt;
  if (!body_[name].is_boolean()) {
    problem(name, "must be true or false");
    return std::nullopt;
  }
  return body_[name].get<bool>();
}

std::optional<std::int64_t> Fields::optionalInt(const char* name, std::int64_t min, std::int64_t max) {
  if (!body_.contains(name)) return std::nullopt;
  const auto& value = body_[name];
  if (!value.is_number_integer() || value.get<std::int64_t>() < min || value.get<std::int64_t>() > max) {
    problem(name, "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    return std::nullopt;
  }
  return value.get<std::int64_t>();
}

std::optional<double> Fields::optionalNumber(const char* name, double min, double max) {
  if (!body_.contains(name)) return std::nullopt;
  const auto& value = body_[name];
  if (!value.is_number() || value.get<double>() < min || value.get<double>() > max) {
    problem(name, "must be a number from " + nlohmann::json(min).dump() + " to " + nlohmann::json(max).dump());
    return std::nullopt;
  }
  return value.get<double>();
}

std::optional<nlohmann::json> Fields::optionalJson(
    const char* name, const std::function<std::optional<std::string>(const nlohmann::json&)>& valid) {
  if (!body_.contains(name)) return std::nullopt;
  if (auto message = valid(body_[name])) {
    problem(name, *message);
    return std::nullopt;
  }
  return body_[name];
}

void Fields::onlyKnown(std::initializer_list<std::string_view> allowed) {
  for (const auto& item : body_.items()) {
    if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) problem(item.key(), "is not a known field");
  }
}

// The message names the first problem, so a client that shows only the message still says what to
// fix; `details` carries them all. Field names come from the body, so a hostile one is cut short.
void Fields::check() const {
  if (details_.empty()) return;
  const auto first = details_.begin();
  std::size_t cut = std::min<std::size_t>(first.key().size(), 64);
  while (cut < first.key().size() && (static_cast<unsigned char>(first.key()[cut]) & 0xC0) == 0x80) --cut;
  std::string message = first.key().substr(0, cut) + ": " + first.value().get<std::string>();
  if (details_.size() > 1) message += " (and " + std::to_string(details_.size() - 1) + " more)";
  throw badRequest("VALIDATION_ERROR", message, details_);
}

}  // namespace vorandell::api
