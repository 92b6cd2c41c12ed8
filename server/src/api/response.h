#pragma once
// What a handler answers. JSON answers use the envelope: `{ "data": … }`, lists add `meta`,
// failures carry `message`, `errorCode` and `details`.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorandell::api {

class StreamChannel;

// JSON text as every answer writes it (invalid UTF-8 in stored text is replaced, never fatal).
std::string jsonText(const nlohmann::json& value);

struct Response {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  // When set, the body is this file's content (streamed by the HTTP layer).
  std::optional<std::filesystem::path> file;
  // When set, a long-lived answer written as the channel receives text (see api/stream.h).
  std::shared_ptr<StreamChannel> channel;

  static Response ok(const nlohmann::json& data, int status = 200);
  // An answer whose data is already JSON text (values kept verbatim); `dataText` must be valid JSON.
  static Response okJsonText(const std::string& dataText, int status = 200);
  static Response list(const nlohmann::json& items, const nlohmann::json& meta);
  static Response fail(int status, const std::string& errorCode, const std::string& message,
                       const nlohmann::json& details = nullptr);
  static Response sendFile(std::filesystem::path path, std::string contentType);
  static Response stream(std::shared_ptr<StreamChannel> channel, std::string contentType = "text/event-stream");

  Response& header(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
  }
  // A Set-Cookie header, HttpOnly always.
  Response& cookie(const std::string& name, const std::string& value, const std::string& attributes);
};

}  // namespace vorandell::api
