#include "api/request.h"

#include "api/errors.h"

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

const nlohmann::json& Request::json() const {
  if (!parsed_) {
    if (body.find_first_not_of(" \t\r\n") == std::string::npos) {
      parsed_ = nlohmann::json::object();
    } else {
      auto value = nlohmann::json::parse(body, nullptr, false);
      if (value.is_discarded()) throw badRequest("INVALID_JSON", "The request body is not valid JSON");
      if (!value.is_object()) throw badRequest("INVALID_JSON", "The request body must be a JSON object");
      parsed_ = std::move(value);
    }
  }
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
