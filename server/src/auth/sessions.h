#pragma once
// Sessions. A sign-in starts a session family; its renewal credential is a random token in the
// HttpOnly cookie `vorandell_refresh`, stored only as a hash. Every renewal replaces it (rotation).
// Presenting a replaced token again means it was copied: the whole family is revoked, unless the
// replacement happened within the grace period (two windows renewing at the same moment).
#include <cstdint>
#include <string>

#include "api/request.h"
#include "api/response.h"
#include "app/context.h"

namespace vorandell::auth {

inline constexpr const char* kRefreshCookie = "vorandell_refresh";

// A new session for the user: the session answer with a fresh renewal cookie.
api::Response startSession(const app::Context& context, store::Connection& db, std::int64_t userId);
// POST /auth/refresh-token.
api::Response renewSession(const app::Context& context, api::Request& request);
// POST /auth/logout: revokes the cookie's and the bearer token's session, clears the cookie.
api::Response endSession(const app::Context& context, api::Request& request);
// Revokes every session of the user except `keepFamilyId` (0 keeps none).
void revokeSessions(store::Connection& db, std::int64_t userId, std::int64_t keepFamilyId, const std::string& reason);

}  // namespace vorandell::auth
