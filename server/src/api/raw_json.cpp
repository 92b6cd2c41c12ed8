#include "api/raw_json.h"

#include <nlohmann/json.hpp>

namespace vorandell::api {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {
    if (text_.starts_with(kByteOrderMark)) at_ = kByteOrderMark.size();
  }

  bool failed() const { return failed_; }

  void skipSpace() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }
  // Consumes `c` when it is next.
  bool take(char c) {
    skipSpace();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  std::string_view string() {
    const auto start = at_;
    if (!take('"')) return fail();
    while (at_ < text_.size() && text_[at_] != '"') at_ += text_[at_] == '\\' ? 2 : 1;
    if (at_ >= text_.size()) return fail();
    ++at_;
    return text_.substr(start, at_ - start);
  }
  std::string_view value() {
    skipSpace();
    const auto start = at_;
    if (at_ >= text_.size()) return fail();
    const char first = text_[at_];
    if (first == '"') return string();
    if (first == '{' || first == '[') {
      int depth = 0;
      do {
        if (at_ >= text_.size()) return fail();
        const char c = text_[at_];
        if (c == '"') {
          string();
          continue;
        }
        if (c == '{' || c == '[') ++depth;
        if (c == '}' || c == ']') --depth;
        ++at_;
      } while (depth > 0);
      return text_.substr(start, at_ - start);
    }
    while (at_ < text_.size() && std::string_view(",}] \t\r\n").find(text_[at_]) == std::string_view::npos) ++at_;
    return text_.substr(start, at_ - start);
  }

 private:
  std::string_view fail() {
    failed_ = true;
    at_ = text_.size();
    return {};
  }

  std::string_view text_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

// A member name as written (quotes and escapes included) decoded to its text.
std::string decodedName(std::string_view quoted) {
  const auto parsed = nlohmann::json::parse(quoted, nullptr, false);
  return parsed.is_string() ? parsed.get<std::string>() : std::string();
}

}  // namespace

std::optional<std::string_view> rawMember(std::string_view object, std::string_view name) {
  Scanner scan(object);
  if (!scan.take('{') || scan.take('}')) return std::nullopt;
  std::optional<std::string_view> found;
  do {
    const auto key = scan.string();
    if (!scan.take(':')) return std::nullopt;
    const auto value = scan.value();
    if (scan.failed()) return std::nullopt;
    if (decodedName(key) == name) found = value;
  } while (scan.take(','));
  return found;
}

}  // namespace vorandell::api
