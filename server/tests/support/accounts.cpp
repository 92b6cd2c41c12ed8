#include "support/accounts.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vorandell::testing {

namespace {
SignedIn adopt(Client& client, const HttpResponse& r) {
  if (r.status != 200 || !r.json()["data"].contains("accessToken")) {
    throw std::runtime_error("no session: " + std::to_string(r.status) + " " + r.body);
  }
  const Json data = r.json()["data"];
  client.accessToken = data["accessToken"];
  client.tenantId = data["tenantPublicId"].get<std::string>();
  return {data["accessToken"], data["user"]["publicId"], data["tenantPublicId"], data};
}
}  // namespace

std::string tokenOf(const std::string& link) {
  const auto at = link.find("token=");
  if (at == std::string::npos) return {};
  const auto end = link.find('&', at);
  return link.substr(at + 6, end == std::string::npos ? std::string::npos : end - at - 6);
}

SignedIn signUpAndSignIn(Service& service, Client& client, const std::string& email, const std::string& organisation,
                         const std::string& password) {
  const auto signup = client.post("/api/v1/auth/signup", {{"organization", organisation},
                                                          {"name", "Owner of " + organisation},
                                                          {"email", email},
                                                          {"password", password}});
  if (signup.status != 201) throw std::runtime_error("sign-up failed: " + signup.body);
  const auto mail = service.lastMail("verification", email);
  if (!mail) throw std::runtime_error("no verification mail for " + email);
  return adopt(client, client.post("/api/v1/auth/verify-email/confirm", {{"token", tokenOf((*mail)["link"])}}));
}

SignedIn signIn(Client& client, const std::string& email, const std::string& password) {
  return adopt(client, client.post("/api/v1/auth/login", {{"email", email}, {"password", password}}));
}

}  // namespace vorandell::testing
