#include "api/router.h"

#include <cctype>

#include "api/errors.h"
#include "util/log.h"

namespace vorandell::api {

std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto slash = path.find('/', start);
    const auto end = slash == std::string::npos ? path.size() : slash;
    if (end > start) segments.push_back(path.substr(start, end - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return segments;
}

void Router::get(const std::string& path, Handler h, RouteOptions o) {
  add("GET", kApiPrefix + path, std::move(h), o, true);
}
void Router::post(const std::string& path, Handler h, RouteOptions o) {
  add("POST", kApiPrefix + path, std::move(h), o, true);
}
void Router::put(const std::string& path, Handler h, RouteOptions o) {
  add("PUT", kApiPrefix + path, std::move(h), o, true);
}
void Router::patch(const std::string& path, Handler h, RouteOptions o) {
  add("PATCH", kApiPrefix + path, std::move(h), o, true);
}
void Router::del(const std::string& path, Handler h, RouteOptions o) {
  add("DELETE", kApiPrefix + path, std::move(h), o, true);
}
void Router::raw(const std::string& method, const std::string& path, Handler h, RouteOptions o) {
  add(method, path, std::move(h), o, false);
}

void Router::add(const std::string& method, const std::string& path, Handler handler, RouteOptions options,
                 bool jsonBody) {
  routes_.push_back(Route{method, path, splitPath(path), std::move(handler), options, jsonBody});
}

std::vector<RouteInfo> Router::routes() const {
  std::vector<RouteInfo> all;
  for (const auto& route : routes_) all.push_back({route.method, route.pattern, route.options.access, route.jsonBody});
  return all;
}

namespace {

// application/json or any application/…+json, with or without parameters such as charset.
bool isJsonMediaType(std::string_view value) {
  value = value.substr(0, value.find(';'));
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  std::string type(value);
  for (auto& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string_view suffix = "+json";
  return type == "application/json" ||
         (type.rfind("application/", 0) == 0 && type.size() > suffix.size() && type.ends_with(suffix));
}

}  // namespace

bool Router::match(const Route& route, const std::vector<std::string>& segments,
                   std::map<std::string, std::string>& params) {
  params.clear();
  for (std::size_t i = 0; i < route.segments.size(); ++i) {
    const std::string& pattern = route.segments[i];
    const bool isParam = pattern.size() > 2 && pattern.front() == '{' && pattern.back() == '}';
    if (isParam && pattern[pattern.size() - 2] == '*') {
      if (i >= segments.size()) return false;
      std::string rest = segments[i];
      for (std::size_t k = i + 1; k < segments.size(); ++k) rest += "/" + segments[k];
      params[pattern.substr(1, pattern.size() - 3)] = rest;
      return true;
    }
    if (i >= segments.size()) return false;
    if (isParam) {
      params[pattern.substr(1, pattern.size() - 2)] = segments[i];
    } else if (pattern != segments[i]) {
      return false;
    }
  }
  return segments.size() == route.segments.size();
}

std::optional<Response> Router::dispatch(Request& request) const {
  const auto segments = splitPath(request.path);
  bool pathExists = false;
  std::map<std::string, std::string> params;
  for (const auto& route : routes_) {
    if (!match(route, segments, params)) continue;
    pathExists = true;
    if (route.method != request.method && !(route.method == "GET" && request.method == "HEAD")) continue;
    request.params = std::move(params);
    return run(route, request);
  }
  if (pathExists) return Response::fail(405, "METHOD_NOT_ALLOWED", "This method is not allowed here");
  return std::nullopt;
}

Response Router::run(const Route& route, Request& request) const {
  try {
    // A JSON body must say so: a form or text/plain body is what another site can send without a
    // preflight, so refusing it also keeps cross-site posts out.
    if (route.jsonBody && !request.body.empty() && !isJsonMediaType(request.header("content-type").value_or(""))) {
      util::logLine("refused: body without a JSON content type on " + request.method + " " + request.path);
      throw HttpError(415, "UNSUPPORTED_MEDIA_TYPE", "The request body must be JSON sent as application/json");
    }
    if (route.options.access == Access::SignedIn) {
      if (!authenticator_) throw unauthorized();
      request.principal = authenticator_(request);
    }
    const bool changes = request.method != "GET" && request.method != "HEAD";
    if (!(changes && route.options.transaction)) return route.handler(request);
    store::Transaction tx(request.db());
    Response response = route.handler(request);
    if (response.status < 400) tx.commit();
    return response;
  } catch (const HttpError& e) {
    auto response = Response::fail(e.status(), e.errorCode(), e.what(), e.details());
    for (const auto& [name, value] : e.headers()) response.header(name, value);
    return response;
  } catch (const store::StoreError& e) {
    if (e.busy()) {
      return Response::fail(503, "BUSY", "The service is busy; try again").header("Retry-After", "1");
    }
    util::logLine(std::string("error: store: ") + e.what() + " on " + request.method + " " + request.path);
  } catch (const std::exception& e) {
    util::logLine(std::string("error: ") + e.what() + " on " + request.method + " " + request.path);
  }
  return Response::fail(500, "INTERNAL_ERROR", "Something went wrong on the server");
}

}  // namespace vorandell::api
