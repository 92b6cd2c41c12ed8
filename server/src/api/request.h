#pragma once
// What a handler sees of an HTTP request: plain strings and helpers, no networking types.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/principal.h"
#include "store/db.h"
#include "store/tenant_scope.h"

namespace vorandell::api {

struct Request {
  std::string method;  // upper case: GET, POST, PUT, PATCH, DELETE, OPTIONS
  std::string path;    // percent-decoded, without the query
  std::map<std::string, std::string> query;   // percent-decoded; the last value wins
  std::map<std::string, std::string> params;  // path parameters, e.g. {id} in /users/{id}
  std::vector<std::pair<std::string, std::string>> headers;  // names lower-cased
  std::string body;
  std::string remoteAddress;
  std::optional<Principal> principal;  // set by the router for authenticated routes
  store::Database* database = nullptr;

  std::optional<std::string> header(std::string_view lowerCaseName) const;
  std::optional<std::string> cookie(std::string_view name) const;
  std::optional<std::string> queryParam(std::string_view name) const;
  const std::string& param(const std::string& name) const;

  // The body as a JSON object; 400 INVALID_JSON when it is not one. An empty body reads as {}.
  const nlohmann::json& json() const;

  // The signed-in caller; 401 when the route was reached without one.
  const Principal& user() const;
  // 403 unless the caller holds one of these roles (a super administrator always passes).
  void requireAnyRole(std::initializer_list<std::string_view> roles) const;

  // The calling thread's connection to the store.
  store::Connection& db() const;
  // Statements restricted to the caller's organisation (see store/tenant_scope.h).
  store::TenantScope tenant() const;

 private:
  mutable std::optional<nlohmann::json> parsed_;
};

}  // namespace vorandell::api
