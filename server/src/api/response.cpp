#include "api/response.h"

namespace vorandell::api {

std::string jsonText(const nlohmann::json& value) {
  // Invalid UTF-8 that slipped into stored text is replaced rather than failing the answer.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Response Response::ok(const nlohmann::json& data, int status) {
  Response r;
  r.status = status;
  r.body = jsonText(nlohmann::json{{"data", data}});
  return r;
}

Response Response::okJsonText(const std::string& dataText, int status) {
  Response r;
  r.status = status;
  r.body = "{\"data\":" + dataText + "}";
  return r;
}

Response Response::list(const nlohmann::json& items, const nlohmann::json& meta) {
  Response r;
  r.body = jsonText(nlohmann::json{{"data", items}, {"meta", meta}});
  return r;
}

Response Response::fail(int status, const std::string& errorCode, const std::string& message,
                        const nlohmann::json& details) {
  Response r;
  r.status = status;
  nlohmann::json body{{"message", message}, {"errorCode", errorCode}};
  if (!details.is_null()) body["details"] = details;
  r.body = jsonText(body);
  return r;
}

Response Response::sendFile(std::filesystem::path path, std::string contentType) {
  Response r;
  r.contentType = std::move(contentType);
  r.file = std::move(path);
  return r;
}

Response Response::stream(std::shared_ptr<StreamChannel> channel, std::string contentType) {
  Response r;
  r.contentType = std::move(contentType);
  r.channel = std::move(channel);
  r.header("Cache-Control", "no-cache");
  return r;
}

Response& Response::cookie(const std::string& name, const std::string& value, const std::string& attributes) {
  return header("Set-Cookie", name + "=" + value + "; HttpOnly; " + attributes);
}

}  // namespace vorandell::api
