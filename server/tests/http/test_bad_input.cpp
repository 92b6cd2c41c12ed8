// Garbage in: every endpoint answers a 4xx with the error body, never 500, and keeps serving.
#include <gtest/gtest.h>

#include <random>

#include "support/accounts.h"

using namespace vorandell::testing;

namespace {

// Sends malformed bodies, headers and addresses over HTTP to a running service and checks that it
// refuses them by status code and stays usable. The endpoint table feeds two tests: one crosses it
// with a fixed list of bad bodies, the other draws from it at random for mutated JSON. Each test
// starts its own Service and signs up an owner, so requests carry a session and a final read of
// the profile shows that this session still works.
const std::vector<std::pair<std::string, std::string>> kEndpoints = {
    {"POST", "/api/v1/auth/signup"},          {"POST", "/api/v1/auth/verify-email/request"},
    {"POST", "/api/v1/auth/verify-email/confirm"}, {"POST", "/api/v1/auth/login"},
    {"POST", "/api/v1/auth/mfa/verify"},      {"POST", "/api/v1/auth/magic-link/request"},
    {"POST", "/api/v1/auth/magic-link/verify"}, {"POST", "/api/v1/auth/social/complete"},
    {"POST", "/api/v1/invitations/accept"},   {"PATCH", "/api/v1/me"},
    {"PUT", "/api/v1/me/preferences"},        {"PATCH", "/api/v1/tenant"},
    {"PATCH", "/api/v1/tenant/settings"},     {"POST", "/api/v1/auth/mfa/enable"},
    {"POST", "/api/v1/auth/mfa/disable"},     {"POST", "/api/v1/me/avatar/presign"},
    {"POST", "/api/v1/tenant/logo/presign"},  {"POST", "/api/v1/me/password"},
};

const std::vector<std::string> kBodies = {
    "{",
    "[]",
    "null",
    "42",
    "\"text\"",
    "{\"email\":",
    "{\"email\": [1,2,3], \"password\": {\"a\": 1}}",
    "{\"email\": null, \"password\": null, \"token\": null, \"code\": null}",
    "{\"name\": 1e999}",
    "{\"token\": \"" + std::string(5000, 'A') + "\"}",
    "{\"email\": \"" + std::string(3000, 'a') + "@example.com\", \"password\": \"x\"}",
    "{\"weeklySchedule\": {\"1\": [1]}, \"weekStartsOn\": -1}",
    "{\"language\": {}, \"dnd\": [], \"notificationSounds\": {\"events\": [null]}}",
    std::string("{\"name\": \"\xff\xfe\"}"),
    "{\"name\": \"a\\u0000b\", \"organization\": \"\\ud800\"}",
    std::string(100, '[') + std::string(100, ']'),
};

// The label is added to every failure message because the callers loop, and the assertion line
// alone would not tell which request failed.
void expectClientError(const HttpResponse& r, const std::string& what) {
  EXPECT_GE(r.status, 400) << what;
  EXPECT_LT(r.status, 500) << what << " -> " << r.body;
  EXPECT_TRUE(r.json()["errorCode"].is_string()) << what << " -> " << r.body;
}

}  // namespace

TEST(BadInput, MalformedOrMistypedBodiesAre4xxOnEveryEndpoint) {
  Service service;
  Client client(service.baseUrl());
  signUpAndSignIn(service, client, "ana@example.com", "Acme");
  for (const auto& [method, path] : kEndpoints) {
    for (const auto& body : kBodies) {
      // 18 endpoints times 16 bodies gives 288 requests. The label keeps 60 characters of the
      // body, so the 5000-character token does not flood the output.
      expectClientError(client.send(method, path, body, {}), method + " " + path + " " + body.substr(0, 60));
    }
  }
  EXPECT_EQ(client.get("/api/v1/me").status, 200);
}

TEST(BadInput, RandomBytesAndMutatedJsonNeverBreakTheService) {
  Service service;
  Client client(service.baseUrl());
  signUpAndSignIn(service, client, "ana@example.com", "Acme");
  std::mt19937 random(20261215);  // fixed seed: the same cases on every run
  const std::string seed = R"({"email":"ana@example.com","password":"Sup3r-secret!","name":"N","weeklySchedule":{"1":{"start":"08:00"}}})";
  for (int i = 0; i < 300; ++i) {
    std::string body = seed;
    const int edits = 1 + static_cast<int>(random() % 6);
    for (int e = 0; e < edits; ++e) {
      // The modulo needs a non-empty body, which the refill after each edit guarantees.
      const auto at = random() % body.size();
      switch (random() % 3) {
        case 0: body[at] = static_cast<char>(random() % 256); break;
        // erase stops at the end of the string, so a count past the end is harmless, but it can
        // empty a short body.
        case 1: body.erase(at, 1 + random() % 4); break;
        // The literal holds nine characters, the last two being a backslash and the digit 0, not a
        // NUL. The modulo must change with the literal.
        default: body.insert(at, 1, "{}[]\",:\\0"[random() % 9]); break;
      }
      if (body.empty()) body = "{";
    }
    // The endpoint comes from the same generator as the edits, so adding an endpoint or another
    // draw changes the later cases despite the fixed seed.
    const auto& [method, path] = kEndpoints[random() % kEndpoints.size()];
    const auto r = client.send(method, path, body, {});
    // A mutation may leave the JSON valid, so success is allowed here and expectClientError would
    // be too strict.
    EXPECT_NE(r.status, 500) << method << " " << path << " " << body;
    EXPECT_NE(r.status, 0);
  }
  EXPECT_EQ(client.get("/api/v1/me").status, 200);
  EXPECT_EQ(service.log().find("error:"), std::string::npos) << service.log();
}

TEST(BadInput, HostileHeadersAndAddressesAreAnsweredPlainly) {
  Service service;
  Client client(service.baseUrl());
  const auto session = signUpAndSignIn(service, client, "ana@example.com", "Acme");
  EXPECT_EQ(client.get("/api/v1/me", {"x-tenant-id: ' OR 1=1 --"}).status, 403);
  EXPECT_EQ(client.get("/api/v1/me", {"Cookie: vorandell_refresh=" + std::string(4000, 'x')}).status, 200);
  EXPECT_EQ(client.get("/api/v1/invitations/%ff%fe").status, 400);  // not UTF-8: refused where it is decoded
  // %00 decodes to a NUL byte, which is valid UTF-8 and so needs its own refusal.
  EXPECT_EQ(client.get("/api/v1/invitations/a%00b").status, 400);
  EXPECT_EQ(client.get("/api/v1/me?x=%zz").status, 400);
  // The path exists for other methods, hence 405 and not 404.
  EXPECT_EQ(client.send("DELETE", "/api/v1/me", "", {}).status, 405);
  EXPECT_EQ(client.post("/api/v1/auth/login", {{"email", "ana@example.com"}, {"password", "x"}}, {"Content-Type: text/plain"}).status, 415);
  EXPECT_EQ(client.get("/api/v1/me").status, 200);
}

TEST(BadInput, UndecodableAddressesAre400WithTheCauseInTheLog) {
  Service service;
  Client client(service.baseUrl());
  signUpAndSignIn(service, client, "ana@example.com", "Acme");
  // %C0%AF is an overlong form of a slash and %ED%A0%80 encodes a surrogate; UTF-8 forbids both.
  // The bad bytes sit in query values, a query name and a path segment.
  for (const std::string target : {"/api/v1/tasks/mine?tagIds=%FF", "/api/v1/tasks/mine?search=%C0%AF",
                                   "/api/v1/reminders/mine?groupId=%ED%A0%80", "/api/v1/tasks/mine?%FF=1",
                                   "/api/v1/tasks/%FF/checklist", "/api/v1/tasks/mine?search=a%00b"}) {
    const auto r = client.get(target);
    EXPECT_EQ(r.status, 400) << target << " -> " << r.body;
    EXPECT_EQ(r.json()["errorCode"], "BAD_REQUEST") << target;
    EXPECT_NE(r.json()["message"].get<std::string>().find("not valid"), std::string::npos) << target;
  }
  EXPECT_NE(service.log().find("refused: the query is not UTF-8 text"), std::string::npos) << service.log();
  EXPECT_EQ(service.log().find("error:"), std::string::npos) << service.log();
  // Valid multi-byte text still reaches the route.
  EXPECT_EQ(client.get("/api/v1/tasks/mine?search=caf%C3%A9&tagIds=%E2%82%AC").status, 200);
}

TEST(BadInput, JsonBodiesMustBeDeclaredAsJson) {
  Service service;
  Client client(service.baseUrl());
  signUpAndSignIn(service, client, "ana@example.com", "Acme");
  // The wrong password tells the outcomes apart: 401 means the body was read and the login judged,
  // 415 that its type was refused.
  const std::string wrong = R"({"email":"ana@example.com","password":"wrong"})";
  for (const auto& [type, status] : std::vector<std::pair<std::string, long>>{
           {"Content-Type: application/json", 401},
           {"Content-Type: application/json; charset=utf-8", 401},
           {"Content-Type: Application/JSON", 401},
           {"Content-Type: application/merge-patch+json", 401},
           {"Content-Type: text/plain", 415},
           {"Content-Type: text/plain; charset=application/json", 415},
           {"Content-Type: application/x-www-form-urlencoded", 415},
           {"Content-Type: text/json", 415},
           {"Content-Type:", 415}}) {
    // A new client for each case keeps these failed logins apart from the signed-in one, which the
    // last request still needs.
    const auto r = Client(service.baseUrl()).send("POST", "/api/v1/auth/login", wrong, {type});
    EXPECT_EQ(r.status, status) << type << " -> " << r.body;
  }
  // A request without a body needs no type.
  EXPECT_EQ(client.send("POST", "/api/v1/auth/mfa/setup", "", {"Content-Type:"}).status, 200);
}
