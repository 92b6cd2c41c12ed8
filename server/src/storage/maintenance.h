#pragma once
// Keeping an organisation's storage honest: sizes checked against the stored files, and uploads
// that were never registered removed. Both are for organisation editors (403 for anyone else).
#include <nlohmann/json.hpp>

#include "api/request.h"
#include "storage/object_store.h"

namespace vorandell::storage {

// {} → {storageBytes}. Usage is always the sum of the registered rows; this sets each row's size
// (and its object's) to that of the file really stored, and logs rows whose file is missing
// (they keep their size: only a person deletes a file).
nlohmann::json reconcileUsage(api::Request& r, const ObjectStore& objects);

// {olderThanHours: 1..8760} → {deleted, bytesFreed}. Removes the organisation's attachment uploads
// that no attachment row refers to and that were made more than that many hours ago by the
// service's clock. Avatars, logos and objects of unknown purpose are never candidates, and the
// minimum age keeps uploads between their PUT and their registration.
nlohmann::json cleanupOrphans(api::Request& r, const ObjectStore& objects);

}  // namespace vorandell::storage
