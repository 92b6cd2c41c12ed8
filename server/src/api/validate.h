#pragma once
// Reads fields of a JSON body and collects every problem, so one 400 answer names all bad fields:
//   { "errorCode": "VALIDATION_ERROR", "details": { "email": "must be a valid e-mail address" } }
//
//   api::Fields f(request.json());
//   auto email = f.requiredText("email", {.max = 254, .format = api::Format::Email});
//   auto phone = f.patchText("phone", {.max = 20, .nullable = true});
//   f.check();  // throws if anything above was wrong
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vorandell::api {

enum class Format { Any, Email, Slug, Phone, TimeZone, Url, HourMinute };

struct TextRule {
  std::size_t min = 1;     // in characters, after trimming
  std::size_t max = 255;   // in characters, after trimming
  Format format = Format::Any;
  bool trim = true;
  bool nullable = false;   // JSON null is accepted (as "clear the value")
  bool multiLine = false;  // otherwise control characters are refused
};

// A field of a partial update: absent, explicitly null, or a value.
template <typename T>
struct Patch {
  bool present = false;
  std::optional<T> value;
};

class Fields {
 public:
  explicit Fields(const nlohmann::json& body) : body_(body) {}

  std::string requiredText(const char* name, TextRule rule = {});
  std::optional<std::string> optionalText(const char* name, TextRule rule = {});
  Patch<std::string> patchText(const char* name, TextRule rule = {});
  std::optional<std::string> optionalEnum(const char* name, std::initializer_list<std::string_view> values);
  std::string requiredEnum(const char* name, std::initializer_list<std::string_view> values);
  std::optional<bool> optionalBool(const char* name);
  std::optional<std::int64_t> optionalInt(const char* name, std::int64_t min, std::int64_t max);
  std::optional<double> optionalNumber(const char* name, double min, double max);
  // Any JSON value, checked by `valid` (which explains the problem by returning a message).
  std::optional<nlohmann::json> optionalJson(const char* name,
                                             const std::function<std::optional<std::string>(const nlohmann::json&)>& valid);
  // Refuses fields not in `allowed`.
  void onlyKnown(std::initializer_list<std::string_view> allowed);

  bool has(const char* name) const { return body_.contains(name); }
  void problem(const std::string& field, const std::string& message);
  bool ok() const { return details_.empty(); }
  // Throws HttpError 400 VALIDATION_ERROR with every collected problem.
  void check() const;

 private:
  std::optional<std::string> text(const char* name, const nlohmann::json& value, const TextRule& rule);

  const nlohmann::json& body_;
  nlohmann::json details_ = nlohmann::json::object();
};

// Checks used by the field readers, also useful on their own.
bool isEmail(std::string_view s);
bool isSlug(std::string_view s);
bool isPhone(std::string_view s);
bool isTimeZone(std::string_view s);
bool isHourMinute(std::string_view s);
std::size_t utf8Length(std::string_view s);
std::string trimmed(std::string_view s);

}  // namespace vorandell::api
