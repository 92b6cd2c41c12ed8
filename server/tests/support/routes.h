#pragma once
// The service's route table, as the binary itself lists it (`--print-routes`), so tests that must
// cover every route grow with the service instead of with hand-kept lists.
#include <string>
#include <vector>

namespace vorandell::testing {

struct Route {
  std::string method;   // GET, POST, PUT, PATCH, DELETE
  std::string pattern;  // absolute, with {name} segments, e.g. /api/v1/tasks/{id}
  bool signedIn = false;
  bool jsonBody = false;  // API routes read JSON; raw routes (object storage) take any bytes

  std::vector<std::string> params() const;  // the {name}s, in order
  // The pattern with each {name} replaced by the value in the same position.
  std::string path(const std::vector<std::string>& values) const;
};

// The routes of a service started with `flags` (say "--test-clock", which adds a route).
std::vector<Route> serviceRoutes(const std::vector<std::string>& flags = {});

}  // namespace vorandell::testing
