#pragma once
// Turns `Authorization: Bearer <access token>` and `x-tenant-id` into the request's principal.
#include "api/router.h"
#include "app/context.h"

namespace vorandell::auth {

api::Authenticator makeAuthenticator(const app::Context& context);

}  // namespace vorandell::auth
