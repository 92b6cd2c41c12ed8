#pragma once
// Test harness: starts the real service binary on a free port with a fresh data folder, and an HTTP
// client that behaves like one browser (keeps cookies, sends the bearer token and tenant header).
//
//   vorandell::testing::Service service;               // fresh data folder, --password-hash fast
//   vorandell::testing::Client client(service.baseUrl());
//   auto r = client.post("/api/v1/auth/login", {{"email", "a@b.c"}, {"password", "x"}});
//   EXPECT_EQ(r.status, 401);
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorandell::testing {

using Json = nlohmann::json;

struct HttpResponse {
  long status = 0;
  std::vector<std::pair<std::string, std::string>> headers;  // names lower-cased
  std::string body;

  Json json() const;  // the body parsed; a JSON null when it is not JSON
  std::optional<std::string> header(const std::string& lowerCaseName) const;
  std::vector<std::string> headersNamed(const std::string& lowerCaseName) const;
};

class Service {
 public:
  struct Options {
    std::vector<std::string> args;                            // extra command-line flags
    std::vector<std::pair<std::string, std::string>> env;     // extra environment variables
    std::optional<std::filesystem::path> dataDir;             // reuse a data folder (kept afterwards)
  };
  Service() : Service(Options{}) {}
  explicit Service(Options options);
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  // Every mail in the outbox, oldest first.
  std::vector<Json> outbox() const;
  // The newest mail of this kind to this address.
  std::optional<Json> lastMail(const std::string& kind, const std::string& to) const;
  // The raw bytes of the database files (to check what is never stored in clear).
  std::string storeBytes() const;
  // What the service wrote to standard error so far.
  std::string log() const;
  // Sends SIGTERM and waits; returns the exit status.
  int stop();
  // Sends SIGKILL (as a crash would) and waits.
  void kill();

 private:
  std::filesystem::path root_;
  std::filesystem::path dataDir_;
  int pid_ = -1;
  int port_ = 0;
};

class Client {
 public:
  explicit Client(std::string baseUrl);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  HttpResponse get(const std::string& path, const std::vector<std::string>& headers = {});
  HttpResponse post(const std::string& path, const Json& body = Json::object(), const std::vector<std::string>& headers = {});
  HttpResponse put(const std::string& path, const Json& body, const std::vector<std::string>& headers = {});
  HttpResponse patch(const std::string& path, const Json& body, const std::vector<std::string>& headers = {});
  HttpResponse del(const std::string& path, const std::vector<std::string>& headers = {});
  // Any request; `url` is a path on the service or an absolute address. No bearer, tenant or cookie
  // headers are added when `plain` is set (as for uploads to presigned addresses).
  HttpResponse send(const std::string& method, const std::string& url, const std::string& body,
                    std::vector<std::string> headers, bool plain = false);

  std::string accessToken;                   // sent as Authorization: Bearer when not empty
  std::optional<std::string> tenantId;       // sent as x-tenant-id
  std::optional<std::string> origin;         // sent as Origin
  std::map<std::string, std::string> cookies;  // the cookie jar (name -> value)

 private:
  std::string baseUrl_;
  void* curl_;
};

// Raw bytes over TCP: sends `bytes`, returns everything read until the peer closes or 3 s pass.
std::string rawExchange(int port, const std::string& bytes);

}  // namespace vorandell::testing
