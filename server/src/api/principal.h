#pragma once
// Who is calling: the signed-in user and the organisation the request works in.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vorandell::api {

struct Principal {
  std::int64_t userId = 0;
  std::string userPublicId;
  std::int64_t tenantId = 0;
  std::string tenantPublicId;
  std::vector<std::string> roles;
  bool isSuperAdmin = false;
  bool isTenantOwner = false;
  std::int64_t sessionId = 0;  // the session family the access token belongs to

  bool hasRole(std::string_view role) const { return std::find(roles.begin(), roles.end(), role) != roles.end(); }
  // A super administrator passes every role rule.
  bool hasAnyRole(std::initializer_list<std::string_view> wanted) const {
    return isSuperAdmin || std::any_of(wanted.begin(), wanted.end(), [&](auto r) { return hasRole(r); });
  }
};

}  // namespace vorandell::api
