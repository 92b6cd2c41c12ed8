#pragma once
// Account set-up through the public API, for tests of any resource.
#include <string>

#include "support/service.h"

namespace vorandell::testing {

inline const std::string kPassword = "Sup3r-secret!";

struct SignedIn {
  std::string accessToken;
  std::string userPublicId;
  std::string tenantPublicId;
  Json session;  // the whole session answer
};

// Signs up a new organisation whose owner is `email`, confirms the e-mail through the link in the
// outbox, and leaves `client` signed in (token, tenant header and renewal cookie set).
SignedIn signUpAndSignIn(Service& service, Client& client, const std::string& email,
                         const std::string& organisation, const std::string& password = kPassword);

// Signs `client` in with a password; fails the test unless a session comes back.
SignedIn signIn(Client& client, const std::string& email, const std::string& password = kPassword);

// The `token` query parameter of a link.
std::string tokenOf(const std::string& link);

}  // namespace vorandell::testing
