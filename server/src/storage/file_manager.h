#pragma once
// The file manager: the organisation's registered files, listed and deleted. Organisation editors
// (super administrator, owner, administrator) reach every file of the organisation; everyone else
// only the files they uploaded, as others' files would reveal titles of records they cannot see.
#include <nlohmann/json.hpp>

#include "api/request.h"
#include "storage/object_store.h"

namespace vorandell::storage {

// True for those who manage every file of the organisation.
bool managesEveryFile(const api::Principal& user);

// GET ?page&limit&entityType&search&sort&order → {items: [{publicId, filename, contentType,
// sizeBytes, createdAt, entityType, entityPublicId, entityLabel}], totalItems}. 400
// VALIDATION_ERROR naming the parameter that is out of range or not one of its values.
nlohmann::json listFiles(const api::Request& r);

// {attachmentIds: [publicId]} → {deleted, freedBytes}. Ids are taken once each; unknown ones and
// those the caller may not reach are skipped. Rows go in the request's transaction (usage, being
// their sum, falls with them); the bytes once it commits. 400 above 500 ids.
nlohmann::json purgeFiles(api::Request& r, const ObjectStore& objects);

}  // namespace vorandell::storage
