#include "support/routes.h"

#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace vorandell::testing {

std::vector<std::string> Route::params() const {
  std::vector<std::string> names;
  for (auto open = pattern.find('{'); open != std::string::npos; open = pattern.find('{', open + 1)) {
    names.push_back(pattern.substr(open + 1, pattern.find('}', open) - open - 1));
  }
  return names;
}

std::string Route::path(const std::vector<std::string>& values) const {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '{') {
      out.push_back(pattern[i]);
      continue;
    }
    if (next >= values.size()) throw std::invalid_argument("no value for a parameter of " + pattern);
    out += values[next++];
    i = pattern.find('}', i);
  }
  return out;
}

std::vector<Route> serviceRoutes(const std::vector<std::string>& flags) {
  std::string command = std::string(VORANDELL_SERVICE_BIN) + " --print-routes";
  for (const auto& flag : flags) command += " " + flag;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string text;
  char buffer[4096];
  while (const auto n = fread(buffer, 1, sizeof buffer, pipe.get())) text.append(buffer, n);
  std::vector<Route> routes;
  std::istringstream lines(text);
  std::string method, pattern, access, body;
  while (lines >> method >> pattern >> access >> body) {
    routes.push_back({method, pattern, access == "signed-in", body == "json"});
  }
  if (routes.empty()) throw std::runtime_error("the service listed no routes");
  return routes;
}

}  // namespace vorandell::testing
