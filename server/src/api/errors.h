#pragma once
// Failures a handler throws; the router turns them into the error body
// `{ "message", "errorCode", "details" }` with the given status.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorandell::api {

class HttpError : public std::runtime_error {
 public:
  HttpError(int status, std::string errorCode, const std::string& message, nlohmann::json details = nullptr)
      : std::runtime_error(message), status_(status), errorCode_(std::move(errorCode)), details_(std::move(details)) {}
  int status() const { return status_; }
  const std::string& errorCode() const { return errorCode_; }
  const nlohmann::json& details() const { return details_; }
  // Extra headers for the failure answer (for example Retry-After on 429).
  HttpError& withHeader(std::string name, std::string value) {
    headers_.emplace_back(std::move(name), std::move(value));
    return *this;
  }
  const std::vector<std::pair<std::string, std::string>>& headers() const { return headers_; }

 private:
  std::vector<std::pair<std::string, std::string>> headers_;
  int status_;
  std::string errorCode_;
  nlohmann::json details_;
};

inline HttpError notFound(const std::string& message = "Not found") { return {404, "NOT_FOUND", message}; }
inline HttpError forbidden(const std::string& message = "You do not have permission to do this") {
  return {403, "FORBIDDEN", message};
}
inline HttpError unauthorized(const std::string& message = "Authentication required") {
  return {401, "UNAUTHORIZED", message};
}
inline HttpError conflict(std::string code, const std::string& message) { return {409, std::move(code), message}; }
inline HttpError badRequest(std::string code, const std::string& message, nlohmann::json details = nullptr) {
  return {400, std::move(code), message, std::move(details)};
}

}  // namespace vorandell::api
