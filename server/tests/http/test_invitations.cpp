// Invitation preview and acceptance. Invitations are created the way the users resource does.
#include <gtest/gtest.h>

#include "api/errors.h"
#include "auth/invitations.h"
#include "support/accounts.h"

using namespace vorandell::testing;

namespace {

// Invites `email` into the organisation of `tenantPublicId`; returns the mailed token.
std::string invite(Service& service, const std::string& tenantPublicId, const std::string& email, const std::string& role) {
  vorandell::store::Connection db(service.dataDir() / "vorandell.db");
  // The read ends before the write: a write from a read transaction that the service's own writers
  // have overtaken fails at once as "database is locked".
  const auto tenantId = [&] {
    auto tenant = db.query("SELECT id FROM tenants WHERE public_id = ?", tenantPublicId);
    if (!tenant.step()) throw std::runtime_error("no such tenant");
    return tenant.i64(0);
  }();
  vorandell::mail::Outbox outbox(service.dataDir() / "outbox");
  vorandell::auth::createInvitation(db, outbox, "http://localhost:5273",
                                    {.tenantId = tenantId, .email = email, .name = std::nullopt, .role = role});
  return tokenOf((*service.lastMail("invitation", email))["link"]);
}

}  // namespace

TEST(Invitations, PreviewShowsTheOrganisationAndAcceptingSignsIn) {
  Service service;
  Client owner(service.baseUrl());
  const auto ownerSession = signUpAndSignIn(service, owner, "ana@example.com", "Acme");
  const auto token = invite(service, ownerSession.tenantPublicId, "bob@example.com", "manager");

  Client bob(service.baseUrl());
  const auto preview = bob.get("/api/v1/invitations/" + token);
  ASSERT_EQ(preview.status, 200) << preview.body;
  EXPECT_EQ(preview.json()["data"]["tenantName"], "Acme");
  EXPECT_EQ(preview.json()["data"]["email"], "bob@example.com");

  const auto accepted = bob.post("/api/v1/invitations/accept", {{"token", token}, {"name", "Bob"}, {"password", kPassword}});
  ASSERT_EQ(accepted.status, 200) << accepted.body;
  const auto data = accepted.json()["data"];
  EXPECT_EQ(data["tenantPublicId"], ownerSession.tenantPublicId);
  EXPECT_EQ(data["user"]["name"], "Bob");
  EXPECT_EQ(data["user"]["roles"], Json::array({"manager"}));
  EXPECT_TRUE(bob.cookies.count("vorandell_refresh"));

  // Used up: neither preview nor a second acceptance works; the password signs in.
  EXPECT_EQ(bob.get("/api/v1/invitations/" + token).status, 404);
  EXPECT_EQ(bob.post("/api/v1/invitations/accept", {{"token", token}, {"password", kPassword}}).status, 404);
  EXPECT_NO_THROW(signIn(bob, "bob@example.com"));
}

TEST(Invitations, UnknownTokensAndWeakPasswordsAreRefusedWithoutCreatingAnyone) {
  Service service;
  Client owner(service.baseUrl());
  const auto ownerSession = signUpAndSignIn(service, owner, "ana@example.com", "Acme");
  const auto token = invite(service, ownerSession.tenantPublicId, "bob@example.com", "member");
  Client bob(service.baseUrl());
  EXPECT_EQ(bob.get("/api/v1/invitations/not-a-token").json()["errorCode"], "INVITATION_INVALID");
  EXPECT_EQ(bob.get("/api/v1/invitations/" + std::string(300, 'x')).status, 404);
  const auto weak = bob.post("/api/v1/invitations/accept", {{"token", token}, {"password", "weak"}});
  EXPECT_EQ(weak.status, 400);
  EXPECT_TRUE(weak.json()["details"].contains("password"));
  EXPECT_EQ(bob.post("/api/v1/auth/login", {{"email", "bob@example.com"}, {"password", "weak"}}).status, 401);
  // Still open: the invitation can be accepted after the failure, with the address's name part.
  const auto accepted = bob.post("/api/v1/invitations/accept", {{"token", token}, {"password", kPassword}});
  ASSERT_EQ(accepted.status, 200);
  EXPECT_EQ(accepted.json()["data"]["user"]["name"], "bob");
}

TEST(Invitations, AnAddressThatAlreadyHasAnAccountCannotBeInvited) {
  Service service;
  Client owner(service.baseUrl());
  const auto ownerSession = signUpAndSignIn(service, owner, "ana@example.com", "Acme");
  EXPECT_THROW(invite(service, ownerSession.tenantPublicId, "ana@example.com", "member"), vorandell::api::HttpError);
}
