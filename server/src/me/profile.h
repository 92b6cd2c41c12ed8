#pragma once
// The profile record (GET /me), also the `user` of every session answer.
#include <cstdint>

#include <nlohmann/json.hpp>

#include "store/db.h"

namespace vorandell::me {

// Throws HttpError 404 when the user does not exist.
nlohmann::json profileOf(store::Connection& db, std::int64_t userId);

}  // namespace vorandell::me
