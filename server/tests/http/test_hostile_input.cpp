// Hostile input over every JSON route of the route table, and bad framing on the wire: never a 5xx,
// and the service keeps serving.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

#include "http/route_records.h"

using namespace vorandell::testing;
using namespace std::string_literals;

namespace {

std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Field names the routes read, each given a value of the wrong type.
const std::string kWrongTypes =
    R"({"title":1,"name":[],"email":{},"password":false,"organization":1.5,"token":[1],"code":{},"groupId":2,)"
    R"("teamId":true,"assigneeId":[],"tagIds":"x","assigneeIds":{"a":1},"dependsOn":"y","position":"5",)"
    R"("status":7,"dueAtUtc":[],"timezone":3,"userId":null,"itemId":{},"contentType":5,"weekStartsOn":"1",)"
    R"("weeklySchedule":[],"recurrenceRule":9,"priority":{},"currentPassword":1,"newPassword":[],"nowUtc":{}})";

const std::vector<std::pair<std::string, std::string>> kBodies = {
    {"truncated object", "{"},
    {"missing value", R"({"title":})"},
    {"trailing comma", R"({"title":"a",})"},
    {"bare word", "nul"},
    {"array", "[]"},
    {"null", "null"},
    {"number", "42"},
    {"string", "\"text\""},
    {"number out of range", R"({"title":1e999,"position":-1e999})"},
    {"wrong types", kWrongTypes},
    {"unknown fields", R"({"zzz":1,"__proto__":{"admin":true},"constructor":null})"},
    {"deep nesting", "{\"title\":" + nested(5000) + "}"},
    {"nesting just past the limit", "{\"title\":" + nested(40) + "}"},
    {"long strings", R"({"title":")" + std::string(1 << 20, 'x') + R"(","name":")" + std::string(300000, 'y') + "\"}"},
    {"long key", "{\"" + std::string(100000, 'k') + "\":1}"},
    {"NUL escape", R"({"title":"a\u0000b","name":"\u0000","email":"a\u0000@example.com"})"},
    {"raw NUL byte", "{\"title\":\"a\0b\"}"s},
    {"invalid UTF-8", "{\"title\":\"\xff\xfe\",\"name\":\"\xc0\xaf\"}"},
    {"lone surrogate", R"({"title":"\ud800","name":"\udfff"})"},
    {"byte order mark", "\xef\xbb\xbf{}"},
};

void expectNo5xx(const Route& route, const HttpResponse& r, const std::string& what) {
  EXPECT_GE(r.status, 200) << what;
  if (answersNotImplemented(route.pattern) && r.status == 501) return;
  EXPECT_LT(r.status, 500) << what << " -> " << r.body.substr(0, 200);
}

}  // namespace

TEST(HostileInput, EveryJsonRouteAnswersHostileBodiesWithout5xx) {
  // With the test clock on, so its route is among those covered.
  Service service({.args = {"--test-clock"}});
  Client client(service.baseUrl());
  const auto session = signUpAndSignIn(service, client, "ana@example.com", "Acme");
  const Records own = seedRecords(client, session);
  // Public routes are called without the session, so a body that signs out cannot end it; deletions
  // come last, so the records the other routes name still exist when their bodies are read.
  Client anonymous(service.baseUrl());
  auto routes = serviceRoutes({"--test-clock"});
  std::stable_partition(routes.begin(), routes.end(), [](const Route& r) { return r.method != "DELETE"; });
  int calls = 0, routesCovered = 0;
  for (const auto& route : routes) {
    if (!route.jsonBody) continue;
    Client& caller = route.signedIn ? client : anonymous;
    const auto ids = pathIds(route, own);
    if (!ids) {
      ADD_FAILURE() << route.method << " " << route.pattern << " takes ids that kIdKinds does not name";
      continue;
    }
    const std::string path = route.path(*ids);
    const std::string what = route.method + " " + route.pattern;
    for (const auto& [name, body] : kBodies) {
      expectNo5xx(route, caller.send(route.method, path, body, {}), what + " with " + name);
      ++calls;
    }
    // A body must be declared as JSON; an empty one needs no type.
    for (const std::string type : {"Content-Type: text/plain", "Content-Type: application/x-www-form-urlencoded",
                                   "Content-Type: multipart/form-data; boundary=x", "Content-Type: application/jsonx",
                                   "Content-Type:"}) {
      const auto r = caller.send(route.method, path, "{}", {type});
      EXPECT_EQ(r.status, 415) << what << " with " << type;
      EXPECT_EQ(r.json()["errorCode"], "UNSUPPORTED_MEDIA_TYPE") << what;
      ++calls;
    }
    expectNo5xx(route, caller.send(route.method, path, "", {"Content-Type:"}), what + " without a body");
    ++routesCovered;
  }
  std::cout << "[ hostile ] " << routesCovered << " JSON routes, " << calls << " hostile requests\n";
  EXPECT_GT(routesCovered, 0);
  EXPECT_EQ(client.get("/api/v1/me").status, 200);
  EXPECT_EQ(service.log().find("error:"), std::string::npos) << service.log();
}

TEST(HostileInput, BadFramingIsRefusedWith4xxOrAClosedConnection) {
  Service service;
  const std::string login = "POST /api/v1/auth/login HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"bad chunk size", login + "Transfer-Encoding: chunked\r\n\r\nzz\r\n{}\r\n0\r\n\r\n"},
      {"chunk size overflow", login + "Transfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFFFFFFFFFF\r\n{}\r\n0\r\n\r\n"},
      {"negative chunk size", login + "Transfer-Encoding: chunked\r\n\r\n-2\r\n{}\r\n0\r\n\r\n"},
      {"chunk longer than said", login + "Transfer-Encoding: chunked\r\n\r\n2\r\n{}}}}}\r\n0\r\n\r\n"},
      {"chunked body past the limit", login + "Transfer-Encoding: chunked\r\n\r\n300000\r\n" + std::string(3 << 20, 'x')},
      {"conflicting lengths", login + "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}}"},
      {"length and chunked", login + "Content-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n"},
      {"length not a number", login + "Content-Length: 2x\r\n\r\n{}"},
      {"length overflow", login + "Content-Length: 99999999999999999999999\r\n\r\n{}"},
      {"truncated body", login + "Content-Length: 100\r\n\r\n{\"email\":"},
      {"NUL in a header", login + "x-tenant-id: a\0b\r\n\r\n"s},
      {"invalid UTF-8 in a header", login + "x-tenant-id: \xff\xfe\r\nContent-Length: 2\r\n\r\n{}"},
      {"header without a colon", login + "Garbage\r\n\r\n"},
      {"folded header", login + "X-A: 1\r\n continued\r\n\r\n"},
      {"NUL in the request line", "GET /api/v1/\0me HTTP/1.1\r\nHost: x\r\n\r\n"s},
      {"invalid UTF-8 in the path", "GET /api/v1/tasks/\xff HTTP/1.1\r\nHost: x\r\n\r\n"},
      {"invalid UTF-8 in a query", "GET /api/v1/tasks/mine?tagIds=%FF HTTP/1.1\r\nHost: x\r\n\r\n"},
      {"HTTP/2 preface", "PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n"},
      {"absolute-form target", "GET http://evil.example/api/v1/me HTTP/1.1\r\nHost: x\r\n\r\n"},
  };
  for (const auto& [name, bytes] : cases) {
    const auto answer = rawExchange(service.port(), bytes);
    if (answer.empty()) continue;  // closed without an answer: allowed for a broken message
    EXPECT_EQ(answer.rfind("HTTP/1.1 4", 0), 0u) << name << ": " << answer.substr(0, 120);
  }
  Client client(service.baseUrl());
  EXPECT_EQ(client.get("/api/v1/none").status, 404);
  EXPECT_EQ(service.log().find("error:"), std::string::npos) << service.log();
}

TEST(HostileInput, DeclaredBodiesOverTheLimitAre413BeforeAnyIsSent) {
  Service service;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"API body", "POST /api/v1/auth/login HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"},
      {"upload", "PUT /objects/" + std::string(32, 'a') + "?x=1 HTTP/1.1\r\nHost: x\r\nContent-Type: image/png\r\n"},
  };
  for (const auto& [name, head] : cases) {
    for (const long long length : {30LL << 20, 1LL << 40}) {
      const auto answer = rawExchange(service.port(), head + "Content-Length: " + std::to_string(length) + "\r\n\r\n");
      EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << name << " " << length << ": " << answer.substr(0, 120);
      EXPECT_NE(answer.find("PAYLOAD_TOO_LARGE"), std::string::npos) << name;
    }
  }
}
