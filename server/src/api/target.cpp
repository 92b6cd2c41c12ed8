#include "api/target.h"

#include <cctype>

#include "util/utf8.h"

namespace vorandell::api {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

std::optional<std::string> decode(std::string_view in, std::string& out, bool plusIsSpace, const char* part) {
  out.clear();
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '%') {
      const auto hex = [&](std::size_t at) { return std::isxdigit(static_cast<unsigned char>(in[at])) != 0; };
      if (i + 2 >= in.size() || !hex(i + 1) || !hex(i + 2)) {
        return std::string("bad percent-encoding in the ") + part;
      }
      out.push_back(static_cast<char>(hexValue(in[i + 1]) * 16 + hexValue(in[i + 2])));
      i += 2;
    } else if (c == '+' && plusIsSpace) {
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  if (out.find('\0') != std::string::npos) return std::string("a NUL character in the ") + part;
  if (!util::isUtf8(out)) return std::string("the ") + part + " is not UTF-8 text";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> readTarget(std::string_view target, Request& request) {
  const auto q = target.find('?');
  if (auto problem = decode(target.substr(0, q), request.path, false, "path")) return problem;
  if (request.path.empty() || request.path.front() != '/') return "the path is not absolute";
  request.query.clear();
  if (q == std::string_view::npos) return std::nullopt;
  std::string_view rest = target.substr(q + 1);
  while (!rest.empty()) {
    const auto amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    if (pair.empty()) continue;
    const auto eq = pair.find('=');
    std::string key, value;
    if (auto problem = decode(pair.substr(0, eq), key, true, "query")) return problem;
    if (eq != std::string_view::npos) {
      if (auto problem = decode(pair.substr(eq + 1), value, true, "query")) return problem;
    }
    request.query[key] = value;
  }
  return std::nullopt;
}

}  // namespace vorandell::api
