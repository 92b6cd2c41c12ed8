#pragma once
// The pictures a profile or an organisation shows (avatar, logo) are either this service's own
// public picture objects or small inline pictures: any other address would make every member's
// client fetch a third party's address. Either way the bytes must begin like a picture of the
// stated type, so a page or a script is never shown under a picture's name.
#include <cstdint>
#include <string>

#include "storage/object_store.h"
#include "store/db.h"

namespace vorandell::storage {

// Throws api::HttpError: 400 VALIDATION_ERROR on `field` for any other address, for an object that
// is not an uploaded public picture of the organisation, or for an inline picture that is not
// base64; 415 FILE_TYPE_MISMATCH when the bytes are not a picture of the stated type.
void checkPictureAddress(const ObjectStore& objects, store::Connection& db, std::int64_t tenantId, const std::string& field,
                         const std::string& address);

}  // namespace vorandell::storage
