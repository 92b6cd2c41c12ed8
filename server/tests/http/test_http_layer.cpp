// The HTTP layer itself: envelope of unknown routes, CORS, limits, malformed requests, shutdown.
#include <gtest/gtest.h>

#include "support/service.h"

using namespace vorandell::testing;

TEST(HttpLayer, UnknownApiPathAnswersTheErrorEnvelope) {
  Service service;
  Client client(service.baseUrl());
  const auto r = client.get("/api/v1/no-such-thing");
  EXPECT_EQ(r.status, 404);
  EXPECT_EQ(r.json()["errorCode"], "NOT_FOUND");
  EXPECT_TRUE(r.json()["message"].is_string());
  EXPECT_EQ(r.header("content-type"), "application/json");
}

TEST(HttpLayer, PreflightFromAnAllowedOriginAllowsCredentialsAndTheClientHeaders) {
  Service service;
  Client client(service.baseUrl());
  for (const std::string origin : {"http://localhost:5273", "app://localhost"}) {
    const auto r = client.send("OPTIONS", "/api/v1/auth/login", "",
                               {"Origin: " + origin, "Access-Control-Request-Method: POST",
                                "Access-Control-Request-Headers: authorization, x-tenant-id, content-type"},
                               true);
    EXPECT_EQ(r.status, 204) << origin;
    EXPECT_EQ(r.header("access-control-allow-origin"), origin);
    EXPECT_EQ(r.header("access-control-allow-credentials"), "true");
    const auto allowed = r.header("access-control-allow-headers").value_or("");
    for (const char* h : {"Authorization", "x-tenant-id", "Content-Type", "Accept"}) {
      EXPECT_NE(allowed.find(h), std::string::npos) << h;
    }
  }
}

TEST(HttpLayer, OtherOriginsGetNoCorsHeadersAndCannotChangeAnything) {
  Service service;
  Client client(service.baseUrl());
  const auto preflight = client.send("OPTIONS", "/api/v1/auth/login", "",
                                     {"Origin: https://evil.example", "Access-Control-Request-Method: POST"}, true);
  EXPECT_EQ(preflight.status, 403);
  EXPECT_FALSE(preflight.header("access-control-allow-origin"));

  client.origin = "https://evil.example";
  const auto post = client.post("/api/v1/auth/logout");
  EXPECT_EQ(post.status, 403);
  EXPECT_EQ(post.json()["errorCode"], "ORIGIN_NOT_ALLOWED");
  const auto read = client.get("/api/v1/no-such-thing");
  EXPECT_FALSE(read.header("access-control-allow-origin"));
}

TEST(HttpLayer, ConfiguredOriginsReplaceTheDefaults) {
  Service service({.args = {"--allowed-origins", "https://app.example.org"}});
  Client client(service.baseUrl());
  client.origin = "https://app.example.org";
  EXPECT_EQ(client.get("/api/v1/none").header("access-control-allow-origin"), "https://app.example.org");
  client.origin = "http://localhost:5273";
  EXPECT_FALSE(client.get("/api/v1/none").header("access-control-allow-origin"));
}

TEST(HttpLayer, OversizedBodiesAreRefusedWith413) {
  Service service;
  Client client(service.baseUrl());
  const std::string big(3 << 20, 'x');
  const auto r = client.send("POST", "/api/v1/auth/login", big, {});
  EXPECT_EQ(r.status, 413);
  EXPECT_EQ(r.json()["errorCode"], "PAYLOAD_TOO_LARGE");
}

TEST(HttpLayer, GarbageOnTheWireIsAnsweredAndTheServiceKeepsServing) {
  Service service;
  const std::vector<std::string> garbage = {
      "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03",             // a TLS hello
      "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: -5\r\n\r\n",  // negative length
      "POST /api/v1/auth/login HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
      "GET /api/v1/%zz HTTP/1.1\r\nHost: x\r\n\r\n",  // undecodable path
      "GET /" + std::string(20000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n",  // headers over the limit
      "BREW /pot HTCPCP/1.0\r\n\r\n",
      std::string("\0\0\0\0\r\n\r\n", 8),
  };
  for (const auto& bytes : garbage) {
    const auto answer = rawExchange(service.port(), bytes);
    if (!answer.empty()) {
      EXPECT_EQ(answer.rfind("HTTP/1.1 4", 0), 0u) << answer.substr(0, 80);
    }
  }
  Client client(service.baseUrl());
  EXPECT_EQ(client.get("/api/v1/none").status, 404);
}

TEST(HttpLayer, KeepAliveServesSeveralRequestsOnOneConnection) {
  Service service;
  const auto answer = rawExchange(service.port(),
                                  "GET /api/v1/a HTTP/1.1\r\nHost: x\r\n\r\nGET /api/v1/b HTTP/1.1\r\nHost: x\r\n\r\n");
  std::size_t count = 0;
  for (auto at = answer.find("HTTP/1.1 404"); at != std::string::npos; at = answer.find("HTTP/1.1 404", at + 1)) ++count;
  EXPECT_EQ(count, 2u);
}

TEST(HttpLayer, StopsCleanlyOnSigterm) {
  Service service;
  EXPECT_EQ(service.stop(), 0);
}
