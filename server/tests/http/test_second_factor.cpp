// Second factor (TOTP) set-up, enable, sign-in and disable; magic links.
#include <gtest/gtest.h>

#include "auth/totp.h"
#include "support/accounts.h"
#include "util/clock.h"
#include "util/crypto.h"

using namespace vorandell::testing;

namespace {

std::string codeFor(const std::string& base32Secret) {
  std::string secret;
  vorandell::util::base32Decode(base32Secret, secret);
  return vorandell::auth::totpCode(secret, vorandell::util::nowSeconds());
}

// A code that is valid for no step near now.
std::string wrongCode(const std::string& base32Secret) {
  std::string secret;
  vorandell::util::base32Decode(base32Secret, secret);
  const auto now = vorandell::util::nowSeconds();
  for (int candidate = 0;; ++candidate) {
    char code[16];
    std::snprintf(code, sizeof code, "%06d", candidate);
    if (!vorandell::auth::totpMatches(secret, code, now) && !vorandell::auth::totpMatches(secret, code, now + 30)) return code;
  }
}

// Signs up and turns the second factor on; returns the secret.
std::string enrol(Service& service, Client& client, const std::string& email) {
  signUpAndSignIn(service, client, email, "Acme");
  const auto setup = client.post("/api/v1/auth/mfa/setup");
  if (setup.status != 200) throw std::runtime_error(setup.body);
  const std::string secret = setup.json()["data"]["secret"];
  const auto enabled = client.post("/api/v1/auth/mfa/enable", {{"code", codeFor(secret)}});
  if (enabled.status != 200) throw std::runtime_error(enabled.body);
  return secret;
}

}  // namespace

TEST(SecondFactor, SetUpGivesASecretAndAQrPictureAndEnableNeedsAValidCode) {
  Service service;
  Client client(service.baseUrl());
  signUpAndSignIn(service, client, "ana@example.com", "Acme");
  const auto setup = client.post("/api/v1/auth/mfa/setup");
  ASSERT_EQ(setup.status, 200) << setup.body;
  const std::string secret = setup.json()["data"]["secret"];
  EXPECT_EQ(secret.size(), 32u);
  EXPECT_EQ(setup.json()["data"]["qrDataUrl"].get<std::string>().rfind("data:image/svg+xml;base64,", 0), 0u);

  const auto wrong = client.post("/api/v1/auth/mfa/enable", {{"code", wrongCode(secret)}});
  EXPECT_EQ(wrong.status, 400);
  EXPECT_EQ(wrong.json()["errorCode"], "INVALID_CODE");
  EXPECT_FALSE(client.get("/api/v1/me").json()["data"]["mfaEnabled"]);

  ASSERT_EQ(client.post("/api/v1/auth/mfa/enable", {{"code", codeFor(secret)}}).status, 200);
  EXPECT_TRUE(client.get("/api/v1/me").json()["data"]["mfaEnabled"]);
  EXPECT_EQ(client.post("/api/v1/auth/mfa/setup").status, 409);
}

TEST(SecondFactor, SignInAsksForTheCodeAndTheTicketGivesASession) {
  Service service;
  Client owner(service.baseUrl());
  const auto secret = enrol(service, owner, "ana@example.com");

  Client client(service.baseUrl());
  const auto first = client.post("/api/v1/auth/login", {{"email", "ana@example.com"}, {"password", kPassword}});
  ASSERT_EQ(first.status, 200);
  EXPECT_TRUE(first.json()["data"]["mfaRequired"]);
  EXPECT_FALSE(first.json()["data"].contains("accessToken"));
  EXPECT_FALSE(first.header("set-cookie"));
  const std::string ticket = first.json()["data"]["mfaToken"];

  EXPECT_EQ(client.post("/api/v1/auth/mfa/verify", {{"mfaToken", ticket}, {"code", wrongCode(secret)}}).status, 400);
  EXPECT_EQ(client.post("/api/v1/auth/mfa/verify", {{"mfaToken", "made-up"}, {"code", codeFor(secret)}}).status, 401);
  const auto verified = client.post("/api/v1/auth/mfa/verify", {{"mfaToken", ticket}, {"code", codeFor(secret)}});
  ASSERT_EQ(verified.status, 200) << verified.body;
  EXPECT_TRUE(verified.json()["data"]["accessToken"].is_string());
  EXPECT_TRUE(client.cookies.count("vorandell_refresh"));
  // The ticket is used up.
  EXPECT_EQ(client.post("/api/v1/auth/mfa/verify", {{"mfaToken", ticket}, {"code", codeFor(secret)}}).status, 401);
}

TEST(SecondFactor, RepeatedWrongCodesPauseWith429) {
  Service service;
  Client owner(service.baseUrl());
  const auto secret = enrol(service, owner, "ana@example.com");
  Client client(service.baseUrl());
  const std::string ticket =
      client.post("/api/v1/auth/login", {{"email", "ana@example.com"}, {"password", kPassword}}).json()["data"]["mfaToken"];
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(client.post("/api/v1/auth/mfa/verify", {{"mfaToken", ticket}, {"code", wrongCode(secret)}}).status, 400);
  }
  const auto paused = client.post("/api/v1/auth/mfa/verify", {{"mfaToken", ticket}, {"code", codeFor(secret)}});
  EXPECT_EQ(paused.status, 429);
  EXPECT_TRUE(paused.header("retry-after"));
}

TEST(SecondFactor, DisableNeedsACurrentCode) {
  Service service;
  Client client(service.baseUrl());
  const auto secret = enrol(service, client, "ana@example.com");
  EXPECT_EQ(client.post("/api/v1/auth/mfa/disable", {{"code", wrongCode(secret)}}).status, 400);
  EXPECT_TRUE(client.get("/api/v1/me").json()["data"]["mfaEnabled"]);
  ASSERT_EQ(client.post("/api/v1/auth/mfa/disable", {{"code", codeFor(secret)}}).status, 200);
  EXPECT_FALSE(client.get("/api/v1/me").json()["data"]["mfaEnabled"]);
  EXPECT_EQ(client.post("/api/v1/auth/mfa/disable", {{"code", codeFor(secret)}}).status, 409);
  const auto plain = Client(service.baseUrl()).post("/api/v1/auth/login", {{"email", "ana@example.com"}, {"password", kPassword}});
  EXPECT_TRUE(plain.json()["data"]["accessToken"].is_string());
}

TEST(SecondFactor, TheSecretIsNotStoredInClear) {
  Service service;
  Client client(service.baseUrl());
  const auto secret = enrol(service, client, "ana@example.com");
  std::string raw;
  vorandell::util::base32Decode(secret, raw);
  const std::string bytes = service.storeBytes();
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find(secret), std::string::npos);
  EXPECT_EQ(bytes.find(raw), std::string::npos);
}

TEST(MagicLink, TheMailedLinkSignsInOnce) {
  Service service;
  Client owner(service.baseUrl());
  signUpAndSignIn(service, owner, "ana@example.com", "Acme");
  Client client(service.baseUrl());
  ASSERT_EQ(client.post("/api/v1/auth/magic-link/request", {{"email", "ana@example.com"}}).status, 200);
  const auto mail = service.lastMail("magic_link", "ana@example.com");
  ASSERT_TRUE(mail);
  const std::string link = (*mail)["link"];
  EXPECT_NE(link.find("/auth/magic-link?token="), std::string::npos);
  const auto r = client.post("/api/v1/auth/magic-link/verify", {{"token", tokenOf(link)}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.json()["data"]["user"]["email"], "ana@example.com");
  EXPECT_TRUE(client.cookies.count("vorandell_refresh"));
  EXPECT_EQ(client.post("/api/v1/auth/magic-link/verify", {{"token", tokenOf(link)}}).status, 400);
}

TEST(MagicLink, UnknownAddressesGetTheSameAnswerAndNoMail) {
  Service service;
  Client client(service.baseUrl());
  EXPECT_EQ(client.post("/api/v1/auth/magic-link/request", {{"email", "nobody@example.com"}}).status, 200);
  EXPECT_TRUE(service.outbox().empty());
  EXPECT_EQ(client.post("/api/v1/auth/magic-link/verify", {{"token", "made-up"}}).json()["errorCode"], "INVALID_TOKEN");
}

TEST(MagicLink, DoesNotSkipASecondFactor) {
  Service service;
  Client owner(service.baseUrl());
  enrol(service, owner, "ana@example.com");
  Client client(service.baseUrl());
  client.post("/api/v1/auth/magic-link/request", {{"email", "ana@example.com"}});
  const auto link = (*service.lastMail("magic_link", "ana@example.com"))["link"];
  const auto r = client.post("/api/v1/auth/magic-link/verify", {{"token", tokenOf(link)}});
  EXPECT_EQ(r.status, 403);
  EXPECT_EQ(r.json()["errorCode"], "MFA_REQUIRED");
}

TEST(SocialSignIn, IsRefusedClearlyWhenNoProviderIsConfigured) {
  Service service;
  Client client(service.baseUrl());
  const auto start = client.get("/api/v1/auth/social/google?tenant=abc");
  EXPECT_EQ(start.status, 501);
  EXPECT_NE(start.body.find("Google"), std::string::npos);
  const auto complete = client.post("/api/v1/auth/social/complete", {{"token", "anything"}});
  EXPECT_EQ(complete.status, 401);
  EXPECT_EQ(complete.json()["errorCode"], "SOCIAL_NOT_CONFIGURED");
}
