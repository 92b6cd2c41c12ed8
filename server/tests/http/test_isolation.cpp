// Tenant isolation and role checks, on the demo organisation and a second one.
#include <gtest/gtest.h>

#include "support/accounts.h"

using namespace vorandell::testing;

namespace {
// The service receives this string through its environment and the tests sign in with it, so both
// sides have to use the same constant.
const std::string kDemoPassword = "Demo-Pass-1!";
// Starts a separate service per call. The object is built directly in the caller's variable, so
// nothing is moved or stopped on return.
Service demoService() { return Service({.args = {"--demo"}, .env = {{"VORANDELL_DEMO_PASSWORD", kDemoPassword}}}); }
}  // namespace

TEST(Demo, SeedsTheFourUsersWithTheirRolesOnce) {
  Service first({.args = {"--demo"}, .env = {{"VORANDELL_DEMO_PASSWORD", kDemoPassword}}});
  // Copied out while the first service runs, because the second one is started on the same folder.
  const auto folder = first.dataDir();
  for (const auto& [email, role] : std::vector<std::pair<std::string, std::string>>{
           {"owner@example.com", "tenant_owner"}, {"admin@example.com", "admin"},
           {"manager@example.com", "manager"}, {"member@example.com", "member"}}) {
    Client client(first.baseUrl());
    const auto session = signIn(client, email, kDemoPassword);
    EXPECT_EQ(session.session["tenantName"], "Demo");
    // Compares the whole array, so an additional role fails as much as a missing one.
    EXPECT_EQ(session.session["user"]["roles"], Json::array({role}));
  }
  Client owner(first.baseUrl());
  signIn(owner, "owner@example.com", kDemoPassword);
  EXPECT_EQ(owner.get("/api/v1/tenant").json()["data"]["slug"], "demo");
  // Checked after seeding and five sign-ins, so the log already covers the steps that handle the
  // password.
  EXPECT_EQ(first.log().find(kDemoPassword), std::string::npos);
  // Has to come before the second start, or two services would work on one folder at once.
  first.stop();

  // A second start on the same folder keeps the data and does not seed again (or fail).
  Service second({.args = {"--demo"}, .env = {{"VORANDELL_DEMO_PASSWORD", kDemoPassword}}, .dataDir = folder});
  Client again(second.baseUrl());
  EXPECT_NO_THROW(signIn(again, "owner@example.com", kDemoPassword));
}

TEST(Demo, RefusesToStartWithoutThePassword) {
  try {
    Service service({.args = {"--demo"}});
    // FAIL records the failure and returns from the test without throwing, so the handler below
    // sees only what the constructor threw.
    FAIL() << "the service started";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("VORANDELL_DEMO_PASSWORD"), std::string::npos) << e.what();
  }
}

TEST(Roles, OnlyOwnersAndAdminsChangeTheOrganisation) {
  Service service = demoService();
  for (const auto& [email, allowed] : std::vector<std::pair<std::string, bool>>{
           {"owner@example.com", true}, {"admin@example.com", true},
           {"manager@example.com", false}, {"member@example.com", false}}) {
    Client client(service.baseUrl());
    signIn(client, email, kDemoPassword);
    // Sends the name the organisation already has, so an allowed call leaves it as the next user
    // expects it.
    const auto info = client.patch("/api/v1/tenant", {{"name", "Demo"}});
    const auto settings = client.patch("/api/v1/tenant/settings", {{"weekStartsOn", 1}});
    const auto logo = client.post("/api/v1/tenant/logo/presign", {{"contentType", "image/png"}});
    EXPECT_EQ(info.status, allowed ? 200 : 403) << email;
    EXPECT_EQ(settings.status, allowed ? 200 : 403) << email;
    EXPECT_EQ(logo.status, allowed ? 200 : 403) << email;
    // Reading stays open to all four roles, which shows that a 403 above comes from the role and
    // not from a broken session.
    EXPECT_EQ(client.get("/api/v1/tenant").status, 200) << email;
  }
}

TEST(Isolation, AnotherOrganisationsTenantHeaderIsForbidden) {
  Service service = demoService();
  Client demo(service.baseUrl());
  const auto demoSession = signIn(demo, "member@example.com", kDemoPassword);
  Client acme(service.baseUrl());
  const auto acmeSession = signUpAndSignIn(service, acme, "ana@example.com", "Acme");

  // Only the named organisation changes. The sign-in is still Ana's own and valid, so the refusal
  // has to come from the membership check.
  acme.tenantId = demoSession.tenantPublicId;
  for (const char* path : {"/api/v1/me", "/api/v1/tenant", "/api/v1/tenant/settings"}) {
    const auto r = acme.get(path);
    EXPECT_EQ(r.status, 403) << path;
    EXPECT_EQ(r.json()["errorCode"], "TENANT_FORBIDDEN");
    EXPECT_FALSE(r.json().contains("data"));
  }
  EXPECT_EQ(acme.patch("/api/v1/tenant", {{"name", "Pwned"}}).status, 403);
  acme.tenantId = "no-such-tenant";
  // The same status as for an organisation that exists, so it does not tell the two cases apart.
  EXPECT_EQ(acme.get("/api/v1/tenant").status, 403);

  acme.tenantId = acmeSession.tenantPublicId;
  // With her own organisation restored, both names are read back to show that the refused rename
  // reached neither.
  EXPECT_EQ(acme.get("/api/v1/tenant").json()["data"]["name"], "Acme");
  EXPECT_EQ(demo.get("/api/v1/tenant").json()["data"]["name"], "Demo");
}

TEST(Isolation, SignedInRoutesNeedAToken) {
  Service service;
  Client anonymous(service.baseUrl());
  for (const auto& [method, path] : std::vector<std::pair<std::string, std::string>>{
           {"GET", "/api/v1/me"}, {"PATCH", "/api/v1/me"}, {"PUT", "/api/v1/me/preferences"},
           {"GET", "/api/v1/tenant"}, {"GET", "/api/v1/tenant/settings"}, {"POST", "/api/v1/auth/mfa/setup"},
           {"POST", "/api/v1/me/avatar/presign"}, {"POST", "/api/v1/me/password"}}) {
    // The same empty object goes to all the routes, so the missing sign-in has to be answered
    // before any complaint about the body.
    const auto r = anonymous.send(method, path, "{}", {});
    EXPECT_EQ(r.status, 401) << method << " " << path;
    EXPECT_EQ(r.json()["errorCode"], "UNAUTHORIZED");
  }
}
