#pragma once
// The table of routes. Each resource registers its routes at start-up; the HTTP layer hands every
// request to dispatch().
//
// Paths are patterns of segments; `{name}` matches one segment and `{name*}` the rest of the path.
// API routes are relative to /api/v1; raw routes are absolute (object storage).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "api/request.h"
#include "api/response.h"

namespace vorandell::api {

inline constexpr const char* kApiPrefix = "/api/v1";

enum class Access {
  Public,    // anyone; no principal
  SignedIn,  // a valid bearer token; the principal carries the organisation from x-tenant-id
};

struct RouteOptions {
  Access access = Access::SignedIn;
  // Changing requests (POST, PUT, PATCH, DELETE) run in one transaction that is committed only for a
  // 2xx/3xx answer. Routes that do slow work before writing (password hashing) turn this off and
  // open their own store::Transaction around the writes.
  bool transaction = true;
};

// One registered route. API routes read JSON bodies; raw routes (object storage) take any bytes.
struct RouteInfo {
  std::string method;
  std::string pattern;  // absolute, e.g. /api/v1/tasks/{id}
  Access access;
  bool jsonBody;
};

using Handler = std::function<Response(Request&)>;
// Produces the principal from the request headers, or throws HttpError (401/403).
using Authenticator = std::function<Principal(const Request&)>;

class Router {
 public:
  void get(const std::string& path, Handler handler, RouteOptions options = {});
  void post(const std::string& path, Handler handler, RouteOptions options = {});
  void put(const std::string& path, Handler handler, RouteOptions options = {});
  void patch(const std::string& path, Handler handler, RouteOptions options = {});
  void del(const std::string& path, Handler handler, RouteOptions options = {});
  // A route outside /api/v1 (absolute path).
  void raw(const std::string& method, const std::string& path, Handler handler, RouteOptions options = {});

  void setAuthenticator(Authenticator authenticator) { authenticator_ = std::move(authenticator); }

  // The answer of the matching route, or nullopt when no route has this path. A path that exists
  // with another method answers 405. Never throws.
  std::optional<Response> dispatch(Request& request) const;

  // Every registered route, in registration order.
  std::vector<RouteInfo> routes() const;

 private:
  struct Route {
    std::string method;
    std::string pattern;
    std::vector<std::string> segments;
    Handler handler;
    RouteOptions options;
    bool jsonBody;
  };
  void add(const std::string& method, const std::string& path, Handler handler, RouteOptions options, bool jsonBody);
  static bool match(const Route& route, const std::vector<std::string>& segments,
                    std::map<std::string, std::string>& params);
  Response run(const Route& route, Request& request) const;

  std::vector<Route> routes_;
  Authenticator authenticator_;
};

std::vector<std::string> splitPath(const std::string& path);

}  // namespace vorandell::api
