#pragma once
// The HTTP/1.1 listener. Networking stays inside this folder; requests reach the rest of the service
// as api::Request through the dispatch function.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/request.h"
#include "api/response.h"

namespace vorandell::http {

struct ServerOptions {
  std::string host = "localhost";  // "localhost" listens on 127.0.0.1 and ::1
  std::uint16_t port = 8787;       // 0 picks a free port
  std::vector<std::string> allowedOrigins;
  std::optional<std::filesystem::path> webRoot;  // single-page app served outside /api/ and /objects/
  std::size_t maxBodyBytes = 1 << 20;
  std::size_t maxUploadBytes = 25 << 20;  // PUT bodies under /objects/
  std::size_t maxHeaderBytes = 16 << 10;
  int workers = 2;
};

// Answers a request, or nullopt when no route has its path.
using Dispatch = std::function<std::optional<api::Response>(api::Request&)>;

class Server {
 public:
  Server(ServerOptions options, Dispatch dispatch);
  ~Server();
  // Binds the listening sockets; returns the port actually bound.
  std::uint16_t bind();
  // Serves until SIGINT or SIGTERM, then finishes the requests under way and returns.
  void run();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vorandell::http
