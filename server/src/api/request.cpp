#include "api/request.h"

#include "api/errors.h"
#include "util/log.h"

namespace vorandell::api {

std::optional<std::string> Request::header(std::string_view lowerCaseName) const {
  for (const auto& [name, value] : headers) {
    if (name == lowerCaseName) return value;
  }
  return std::nullopt;
}

std::optional<std::string> Request::cookie(std::string_view wanted) const {
  for (const auto& [name, value] : headers) {
    if (name != "cookie") continue;
    std::string_view rest = value;
    while (!rest.empty()) {
      const auto semi = rest.find(';');
      std::string_view pair = rest.substr(0, semi);
      rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
      while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
      const auto eq = pair.find('=');
      if (eq != std::string_view::npos && pair.substr(0, eq) == wanted) return std::string(pair.substr(eq + 1));
    }
  }
  return std::nullopt;
}

std::optional<std::string> Request::queryParam(std::string_view name) const {
  const auto it = query.find(std::string(name));
  if (it == query.end()) return std::nullopt;
  return it->second;
}

const std::string& Request::param(const std::string& name) const {
  static const std::string empty;
  const auto it = params.find(name);
  return it == params.end() ? empty : it->second;
}

namespace {

// No request body the client sends nests this deep; the cap keeps every recursive walk over a
// body (validators, copies) shallow.
constexpr int kMaxJsonDepth = 32;

// The first problem of a parsed body that the parser itself lets through.
std::optional<std::string> bodyProblem(const nlohmann::json& value, int depth) {
  if (depth > kMaxJsonDepth) return "nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
  if (value.is_string()) {
    if (value.get_ref<const std::string&>().find('\0') != std::string::npos) return "contains a NUL character";
    return std::nullopt;
  }
  if (value.is_object()) {
    for (const auto& [key, member] : value.items()) {
      if (key.find('\0') != std::string::npos) return "contains a NUL character";
      if (auto problem = bodyProblem(member, depth + 1)) return problem;
    }
  } else if (value.is_array()) {
    for (const auto& member : value) {
      if (auto problem = bodyProblem(member, depth + 1)) return problem;
    }
  }
  return std::nullopt;
}

}  // namespace

const nlohmann::json& Request::json() const {
  if (parsed_) return *parsed_;
  if (body.find_first_not_of(" \t\r\n") == std::string::npos) {
    parsed_ = nlohmann::json::object();
    return *parsed_;
  }
  // The log names where parsing stopped, never the text around it: a body may hold a password.
  const auto refuse = [this](const std::string& cause, const std::string& message) {
    util::logLine("refused: request body " + cause + " on " + method + " " + path);
    return badRequest("INVALID_JSON", message);
  };
  nlohmann::json value;
  try {
    value = nlohmann::json::parse(body);
  } catch (const nlohmann::json::parse_error& e) {
    throw refuse("is not JSON (parse error " + std::to_string(e.id) + " at byte " + std::to_string(e.byte) + ")",
                 "The request body is not valid JSON (it must be UTF-8 text)");
  } catch (const nlohmann::json::exception& e) {  // e.g. a number beyond the range of a double
    throw refuse("is not usable JSON (error " + std::to_string(e.id) + ")", "The request body is not valid JSON");
  }
  if (!value.is_object()) throw refuse("is not a JSON object", "The request body must be a JSON object");
  if (const auto problem = bodyProblem(value, 0)) throw refuse(*problem, "The request body " + *problem);
  parsed_ = std::move(value);
  return *parsed_;
}

const Principal& Request::user() const {
  if (!principal) throw unauthorized();
  return *principal;
}

void Request::requireAnyRole(std::initializer_list<std::string_view> roles) const {
  if (!user().hasAnyRole(roles)) throw forbidden();
}

store::Connection& Request::db() const { return database->connection(); }

store::TenantScope Request::tenant() const { return store::TenantScope(db(), user().tenantId); }

}  // namespace vorandell::api
