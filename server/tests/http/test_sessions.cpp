// Sign-in, renewal with cookie rotation and reuse detection, sign-out, brute-force pauses.
#include <gtest/gtest.h>

#include "support/accounts.h"

using namespace vorandell::testing;

namespace {
const std::string kRenew = "/api/v1/auth/refresh-token";
}

TEST(Sessions, SignInAnswersASessionAndARenewalCookie) {
  Service service;
  Client client(service.baseUrl());
  signUpAndSignIn(service, client, "ana@example.com", "Acme");
  Client browser(service.baseUrl());
  const auto r = browser.post("/api/v1/auth/login", {{"email", "  ANA@example.com "}, {"password", kPassword}});
  ASSERT_EQ(r.status, 200) << r.body;
  const auto data = r.json()["data"];
  EXPECT_TRUE(data["accessToken"].is_string());
  EXPECT_EQ(data["user"]["email"], "ana@example.com");
  EXPECT_EQ(data["tenantName"], "Acme");
  EXPECT_TRUE(data["tenantPublicId"].is_string());
  const auto cookie = r.header("set-cookie").value_or("");
  EXPECT_NE(cookie.find("vorandell_refresh="), std::string::npos);
  EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
  EXPECT_NE(cookie.find("SameSite=Lax"), std::string::npos);
  browser.accessToken = data["accessToken"];
  EXPECT_EQ(browser.get("/api/v1/me").json()["data"]["email"], "ana@example.com");
  // The renewal credential is kept only as a hash.
  EXPECT_EQ(service.storeBytes().find(browser.cookies.at("vorandell_refresh")), std::string::npos);
}

TEST(Sessions, WrongPasswordAndUnknownEmailFailAlike) {
  Service service;
  Client client(service.baseUrl());
  signUpAndSignIn(service, client, "ana@example.com", "Acme");
  Client other(service.baseUrl());
  const auto wrong = other.post("/api/v1/auth/login", {{"email", "ana@example.com"}, {"password", "Wrong-pass-1"}});
  const auto unknown = other.post("/api/v1/auth/login", {{"email", "nobody@example.com"}, {"password", kPassword}});
  EXPECT_EQ(wrong.status, 401);
  EXPECT_EQ(unknown.status, 401);
  EXPECT_EQ(wrong.json(), unknown.json());
  EXPECT_EQ(wrong.json()["errorCode"], "INVALID_CREDENTIALS");
}

TEST(Sessions, RenewalRotatesTheCookieAndAnswersAFreshSession) {
  Service service;
  Client client(service.baseUrl());
  const auto session = signUpAndSignIn(service, client, "ana@example.com", "Acme");
  const auto first = client.cookies.at("vorandell_refresh");
  client.accessToken.clear();
  const auto renewed = client.post(kRenew);
  ASSERT_EQ(renewed.status, 200) << renewed.body;
  EXPECT_NE(client.cookies.at("vorandell_refresh"), first);
  EXPECT_EQ(renewed.json()["data"]["user"]["publicId"], session.userPublicId);
  EXPECT_EQ(renewed.json()["data"]["tenantPublicId"], session.tenantPublicId);
  client.accessToken = renewed.json()["data"]["accessToken"];
  EXPECT_EQ(client.get("/api/v1/me").status, 200);
  EXPECT_EQ(client.post(kRenew).status, 200);  // the rotated cookie works again
}

TEST(Sessions, AReplacedCookieWithinTheGraceAnswersWithoutRotatingAgain) {
  Service service({.args = {"--refresh-grace", "300"}});
  Client windowA(service.baseUrl());
  signUpAndSignIn(service, windowA, "ana@example.com", "Acme");
  Client windowB(service.baseUrl());
  windowB.cookies = windowA.cookies;  // the same browser: both windows renew with the same cookie
  ASSERT_EQ(windowA.post(kRenew).status, 200);
  const auto late = windowB.post(kRenew);
  ASSERT_EQ(late.status, 200) << late.body;
  EXPECT_FALSE(late.header("set-cookie"));
  windowB.accessToken = late.json()["data"]["accessToken"];
  EXPECT_EQ(windowB.get("/api/v1/me").status, 200);
  EXPECT_EQ(windowA.post(kRenew).status, 200);  // the session was not revoked
}

TEST(Sessions, ReusingAReplacedCookieAfterTheGraceRevokesTheWholeSession) {
  Service service({.args = {"--refresh-grace", "0"}});
  Client victim(service.baseUrl());
  signUpAndSignIn(service, victim, "ana@example.com", "Acme");
  Client thief(service.baseUrl());
  thief.cookies = victim.cookies;
  ASSERT_EQ(victim.post(kRenew).status, 200);
  const auto reuse = thief.post(kRenew);
  EXPECT_EQ(reuse.status, 401);
  EXPECT_EQ(reuse.json()["errorCode"], "REFRESH_TOKEN_REUSED");
  EXPECT_NE(reuse.header("set-cookie").value_or("").find("Max-Age=0"), std::string::npos);
  // The legitimate holder's newer cookie and access token are revoked with the family.
  EXPECT_EQ(victim.post(kRenew).status, 401);
  EXPECT_EQ(victim.get("/api/v1/me").status, 401);
  // A new sign-in works.
  Client again(service.baseUrl());
  EXPECT_NO_THROW(signIn(again, "ana@example.com"));
}

TEST(Sessions, RenewalWithoutOrWithAForgedCookieIsRefused) {
  Service service;
  Client client(service.baseUrl());
  EXPECT_EQ(client.post(kRenew).status, 401);
  client.cookies["vorandell_refresh"] = "forged";
  EXPECT_EQ(client.post(kRenew).status, 401);
}

TEST(Sessions, SignOutEndsTheSessionAndClearsTheCookie) {
  Service service;
  Client client(service.baseUrl());
  signUpAndSignIn(service, client, "ana@example.com", "Acme");
  const auto cookie = client.cookies.at("vorandell_refresh");
  const auto out = client.post("/api/v1/auth/logout");
  EXPECT_EQ(out.status, 200);
  EXPECT_FALSE(client.cookies.count("vorandell_refresh"));
  EXPECT_EQ(client.get("/api/v1/me").status, 401);
  client.cookies["vorandell_refresh"] = cookie;
  EXPECT_EQ(client.post(kRenew).status, 401);
}

TEST(Sessions, SignOutOfOneDeviceLeavesTheOthersSignedIn) {
  Service service;
  Client laptop(service.baseUrl()), phone(service.baseUrl());
  signUpAndSignIn(service, laptop, "ana@example.com", "Acme");
  signIn(phone, "ana@example.com");
  laptop.post("/api/v1/auth/logout");
  EXPECT_EQ(phone.get("/api/v1/me").status, 200);
  EXPECT_EQ(phone.post(kRenew).status, 200);
}

TEST(Sessions, RepeatedWrongPasswordsPauseTheAccountWith429) {
  Service service;
  Client client(service.baseUrl());
  signUpAndSignIn(service, client, "ana@example.com", "Acme");
  Client attacker(service.baseUrl());
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(attacker.post("/api/v1/auth/login", {{"email", "ana@example.com"}, {"password", "Guess-" + std::to_string(i)}}).status, 401);
  }
  const auto paused = attacker.post("/api/v1/auth/login", {{"email", "ana@example.com"}, {"password", kPassword}});
  EXPECT_EQ(paused.status, 429);
  EXPECT_EQ(paused.json()["errorCode"], "TOO_MANY_ATTEMPTS");
  EXPECT_TRUE(paused.header("retry-after"));
  // Another account is not affected.
  Client bob(service.baseUrl());
  signUpAndSignIn(service, bob, "bob@example.com", "Globex");
  EXPECT_EQ(Client(service.baseUrl()).post("/api/v1/auth/login", {{"email", "bob@example.com"}, {"password", kPassword}}).status, 200);
}

TEST(Sessions, BearerTokensThatAreMissingMalformedOrForeignGet401) {
  Service service;
  Client client(service.baseUrl());
  const auto session = signUpAndSignIn(service, client, "ana@example.com", "Acme");
  const auto& token = session.accessToken;
  const std::vector<std::string> headers = {
      "", "Bearer", "Bearer ", "Basic abc", "Bearer not.a.token",
      "Bearer " + token.substr(0, token.size() - 2),
      "Bearer " + token + "x",
  };
  Client probe(service.baseUrl());
  for (const auto& h : headers) {
    const auto r = probe.get("/api/v1/me", h.empty() ? std::vector<std::string>{} : std::vector<std::string>{"Authorization: " + h});
    EXPECT_EQ(r.status, 401) << h;
    EXPECT_TRUE(r.json()["errorCode"].is_string());
  }
  // A token signed by another service's key.
  Service other;
  Client outsider(other.baseUrl());
  const auto foreign = signUpAndSignIn(other, outsider, "eve@example.com", "Evil");
  EXPECT_EQ(probe.get("/api/v1/me", {"Authorization: Bearer " + foreign.accessToken}).status, 401);
}

TEST(Sessions, ChangingThePasswordChecksTheCurrentOneAndSignsOutOtherDevices) {
  Service service;
  Client laptop(service.baseUrl()), phone(service.baseUrl());
  signUpAndSignIn(service, laptop, "ana@example.com", "Acme");
  signIn(phone, "ana@example.com");
  const auto wrong = laptop.post("/api/v1/me/password", {{"currentPassword", "nope"}, {"newPassword", "N3w-password!"}});
  EXPECT_EQ(wrong.status, 400);
  EXPECT_EQ(wrong.json()["errorCode"], "INVALID_CREDENTIALS");
  const auto weak = laptop.post("/api/v1/me/password", {{"currentPassword", kPassword}, {"newPassword", "short"}});
  EXPECT_EQ(weak.status, 400);
  EXPECT_TRUE(weak.json()["details"].contains("newPassword"));
  ASSERT_EQ(laptop.post("/api/v1/me/password", {{"currentPassword", kPassword}, {"newPassword", "N3w-password!"}}).status, 200);
  EXPECT_EQ(laptop.get("/api/v1/me").status, 200);
  EXPECT_EQ(phone.get("/api/v1/me").status, 401);
  EXPECT_NO_THROW(signIn(phone, "ana@example.com", "N3w-password!"));
}
