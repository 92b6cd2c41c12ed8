#pragma once
// Cross-origin rules: credentials are allowed only for configured origins and the service's own.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorandell::http {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

class CorsPolicy {
 public:
  explicit CorsPolicy(std::vector<std::string> allowedOrigins) : allowed_(std::move(allowedOrigins)) {}

  // True for a configured origin, or for the origin the request was sent to (same origin).
  bool allows(const std::string& origin, const std::optional<std::string>& host) const;
  // Headers for an ordinary answer to an allowed origin.
  HeaderList answerHeaders(const std::string& origin) const;
  // Headers for a successful preflight.
  HeaderList preflightHeaders(const std::string& origin) const;

 private:
  std::vector<std::string> allowed_;
};

}  // namespace vorandell::http
