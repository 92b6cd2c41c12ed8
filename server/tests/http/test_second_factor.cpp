// Second factor (TOTP) set-up, enable, sign-in and disable; magic links.
#include <gtest/gtest.h>

#include "auth/totp.h"
#include "support/accounts.h"
#include "util/clock.h"
#include "util/crypto.h"

using namespace vorandell::testing;

namespace {

// The service runs on the settable clock, and each code is made for a step the test chooses: a
// code is good once, so every further use needs the next 30-second step.
struct Steps {
  std::int64_t at = 1893456001;  // 2030-01-01T00:00:01Z, one second into a step

  // Sets the service's clock (before anyone signs in: a later jump would expire their tokens).
  void begin(Client& client) const {
    const auto r = client.post("/api/v1/test/clock", {{"nowUtc", vorandell::util::isoFromSeconds(at)}});
    if (r.status != 200) throw std::runtime_error(r.body);
  }
  // Moves the service's clock to the next step and answers the code for it.
  std::string nextCode(Client& client, const std::string& base32Secret) {
    at += 30;
    begin(client);
    return current(base32Secret);
  }
  // The code of the step the clock is in (already used, if nextCode gave it).
  std::string current(const std::string& base32Secret) const {
    std::string secret;
    vorandell::util::base32Decode(base32Secret, secret);
    return vorandell::auth::totpCode(secret, at);
  }
  // A code that is valid for no step near the clock.
  std::string wrong(const std::string& base32Secret) const {
    std::string secret;
    vorandell::util::base32Decode(base32Secret, secret);
    for (int candidate = 0;; ++candidate) {
      char code[16];
      std::snprintf(code, sizeof code, "%06d", candidate);
      if (!vorandell::auth::totpMatches(secret, code, at) && !vorandell::auth::totpMatches(secret, code, at + 30)) return code;
    }
  }
};

Service::Options clocked() { return {.args = {"--test-clock"}}; }

// Signs up and turns the second factor on; returns the secret.
std::string enrol(Service& service, Client& client, const std::string& email, Steps& steps) {
  steps.begin(client);
  signUpAndSignIn(service, client, email, "Acme");
  const auto setup = client.post("/api/v1/auth/mfa/setup");
  if (setup.status != 200) throw std::runtime_error(setup.body);
  const std::string secret = setup.json()["data"]["secret"];
  const auto enabled = client.post("/api/v1/auth/mfa/enable", {{"code", steps.nextCode(client, secret)}});
  if (enabled.status != 200) throw std::runtime_error(enabled.body);
  return secret;
}

std::string loginTicket(Client& client) {
  return client.post("/api/v1/auth/login", {{"email", "ana@example.com"}, {"password", kPassword}}).json()["data"]["mfaToken"];
}

}  // namespace

TEST(SecondFactor, SetUpGivesASecretAndAQrPictureAndEnableNeedsAValidCode) {
  Service service(clocked());
  Client client(service.baseUrl());
  Steps steps;
  steps.begin(client);
  signUpAndSignIn(service, client, "ana@example.com", "Acme");
  const auto setup = client.post("/api/v1/auth/mfa/setup");
  ASSERT_EQ(setup.status, 200) << setup.body;
  const std::string secret = setup.json()["data"]["secret"];
  EXPECT_EQ(secret.size(), 32u);
  EXPECT_EQ(setup.json()["data"]["qrDataUrl"].get<std::string>().rfind("data:image/svg+xml;base64,", 0), 0u);

  const auto wrong = client.post("/api/v1/auth/mfa/enable", {{"code", steps.wrong(secret)}});
  EXPECT_EQ(wrong.status, 400);
  EXPECT_EQ(wrong.json()["errorCode"], "INVALID_CODE");
  EXPECT_FALSE(client.get("/api/v1/me").json()["data"]["mfaEnabled"]);

  ASSERT_EQ(client.post("/api/v1/auth/mfa/enable", {{"code", steps.nextCode(client, secret)}}).status, 200);
  EXPECT_TRUE(client.get("/api/v1/me").json()["data"]["mfaEnabled"]);
  EXPECT_EQ(client.post("/api/v1/auth/mfa/setup").status, 409);
}

TEST(SecondFactor, SignInAsksForTheCodeAndTheTicketGivesASession) {
  Service service(clocked());
  Client owner(service.baseUrl());
  Steps steps;
  const auto secret = enrol(service, owner, "ana@example.com", steps);

  Client client(service.baseUrl());
  const auto first = client.post("/api/v1/auth/login", {{"email", "ana@example.com"}, {"password", kPassword}});
  ASSERT_EQ(first.status, 200);
  EXPECT_TRUE(first.json()["data"]["mfaRequired"]);
  EXPECT_FALSE(first.json()["data"].contains("accessToken"));
  EXPECT_FALSE(first.header("set-cookie"));
  const std::string ticket = first.json()["data"]["mfaToken"];

  const auto code = steps.nextCode(client, secret);
  EXPECT_EQ(client.post("/api/v1/auth/mfa/verify", {{"mfaToken", ticket}, {"code", steps.wrong(secret)}}).status, 400);
  EXPECT_EQ(client.post("/api/v1/auth/mfa/verify", {{"mfaToken", "made-up"}, {"code", code}}).status, 401);
  const auto verified = client.post("/api/v1/auth/mfa/verify", {{"mfaToken", ticket}, {"code", code}});
  ASSERT_EQ(verified.status, 200) << verified.body;
  EXPECT_TRUE(verified.json()["data"]["accessToken"].is_string());
  EXPECT_TRUE(client.cookies.count("vorandell_refresh"));
  // The ticket is used up.
  EXPECT_EQ(client.post("/api/v1/auth/mfa/verify", {{"mfaToken", ticket}, {"code", steps.nextCode(client, secret)}}).status,
            401);
}

// A code is good once: used again (also within its drift allowance, or after a newer one) it is
// refused like a wrong one, at sign-in, enable and disable alike; the next step's code passes.
TEST(SecondFactor, ACodeIsAcceptedOnceAndOnlyANewerStepPasses) {
  Service service(clocked());
  Client owner(service.baseUrl());
  Steps steps;
  const auto secret = enrol(service, owner, "ana@example.com", steps);
  const auto enableCode = steps.current(secret);

  Client client(service.baseUrl());
  // The enabling code, still inside its step, does not sign in.
  const auto replayed = client.post("/api/v1/auth/mfa/verify", {{"mfaToken", loginTicket(client)}, {"code", enableCode}});
  EXPECT_EQ(replayed.status, 400);
  EXPECT_EQ(replayed.json()["errorCode"], "INVALID_CODE");

  const auto ticket = loginTicket(client);
  const auto fresh = steps.nextCode(client, secret);
  ASSERT_EQ(client.post("/api/v1/auth/mfa/verify", {{"mfaToken", ticket}, {"code", fresh}}).status, 200);
  Client again(service.baseUrl());
  EXPECT_EQ(again.post("/api/v1/auth/mfa/verify", {{"mfaToken", loginTicket(again)}, {"code", fresh}}).status, 400);
  // The older step's code is still within the drift allowance, but a newer step was accepted.
  EXPECT_EQ(again.post("/api/v1/auth/mfa/verify", {{"mfaToken", loginTicket(again)}, {"code", enableCode}}).status, 400);

  EXPECT_EQ(owner.post("/api/v1/auth/mfa/disable", {{"code", fresh}}).status, 400);
  EXPECT_TRUE(owner.get("/api/v1/me").json()["data"]["mfaEnabled"]);
  ASSERT_EQ(owner.post("/api/v1/auth/mfa/disable", {{"code", steps.nextCode(owner, secret)}}).status, 200);

  // Enabling again with a fresh set-up: a code of the step just used for disabling is refused.
  const std::string second = owner.post("/api/v1/auth/mfa/setup").json()["data"]["secret"];
  EXPECT_EQ(owner.post("/api/v1/auth/mfa/enable", {{"code", steps.current(second)}}).status, 400);
  EXPECT_EQ(owner.post("/api/v1/auth/mfa/enable", {{"code", steps.nextCode(owner, second)}}).status, 200);
}

TEST(SecondFactor, RepeatedWrongCodesPauseWith429) {
  Service service(clocked());
  Client owner(service.baseUrl());
  Steps steps;
  const auto secret = enrol(service, owner, "ana@example.com", steps);
  Client client(service.baseUrl());
  const std::string ticket = loginTicket(client);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(client.post("/api/v1/auth/mfa/verify", {{"mfaToken", ticket}, {"code", steps.wrong(secret)}}).status, 400);
  }
  const auto paused = client.post("/api/v1/auth/mfa/verify", {{"mfaToken", ticket}, {"code", steps.nextCode(client, secret)}});
  EXPECT_EQ(paused.status, 429);
  EXPECT_TRUE(paused.header("retry-after"));
}

TEST(SecondFactor, DisableNeedsACurrentCode) {
  Service service(clocked());
  Client client(service.baseUrl());
  Steps steps;
  const auto secret = enrol(service, client, "ana@example.com", steps);
  EXPECT_EQ(client.post("/api/v1/auth/mfa/disable", {{"code", steps.wrong(secret)}}).status, 400);
  EXPECT_TRUE(client.get("/api/v1/me").json()["data"]["mfaEnabled"]);
  ASSERT_EQ(client.post("/api/v1/auth/mfa/disable", {{"code", steps.nextCode(client, secret)}}).status, 200);
  EXPECT_FALSE(client.get("/api/v1/me").json()["data"]["mfaEnabled"]);
  EXPECT_EQ(client.post("/api/v1/auth/mfa/disable", {{"code", steps.nextCode(client, secret)}}).status, 409);
  const auto plain = Client(service.baseUrl()).post("/api/v1/auth/login", {{"email", "ana@example.com"}, {"password", kPassword}});
  EXPECT_TRUE(plain.json()["data"]["accessToken"].is_string());
}

TEST(SecondFactor, TheSecretIsNotStoredInClear) {
  Service service(clocked());
  Client client(service.baseUrl());
  Steps steps;
  const auto secret = enrol(service, client, "ana@example.com", steps);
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
  Service service(clocked());
  Client owner(service.baseUrl());
  Steps steps;
  enrol(service, owner, "ana@example.com", steps);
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
