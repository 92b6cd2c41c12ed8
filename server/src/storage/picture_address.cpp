/*
 * Accepts a picture address in one of two forms and throws for the rest. An inline data: address
 * is decoded here and its bytes are compared with the type it states. Any other address must
 * resolve to a key of the object store, whose row and first stored bytes are then examined.
 * Returning normally is the only sign of acceptance.
 */
#include "storage/picture_address.h"

#include "api/errors.h"
#include "storage/image_signature.h"
#include "util/crypto.h"

namespace vorandell::storage {

namespace {

api::HttpError refusedAddress(const std::string& field, const std::string& problem) {
  return api::badRequest("VALIDATION_ERROR", field + ": " + problem, {{field, problem}});
}

api::HttpError notAPicture(const std::string& type) {
  return {415, "FILE_TYPE_MISMATCH", "The file's content is not a " + type + " picture"};
}

// Standard base64 (with padding) as the URL-safe alphabet the decoder reads.
bool decodeBase64(std::string text, std::string& out) {
  while (!text.empty() && text.back() == '=') text.pop_back();
  // The text "+/8=" becomes "-_8" here. Input that already uses '-' or '_' is refused, as those
  // are not standard base64.
  for (auto& c : text) {
    if (c == '+') c = '-';
    else if (c == '/') c = '_';
    else if (c == '-' || c == '_') return false;
  }
  return util::base64UrlDecode(text, out);
}

}  // namespace

void checkPictureAddress(const ObjectStore& objects, store::Connection& db, std::int64_t tenantId, const std::string& field,
                         const std::string& address) {
  for (const char* type : {"image/jpeg", "image/png", "image/webp", "image/gif"}) {
    const std::string prefix = std::string("data:") + type + ";base64,";
    if (address.rfind(prefix, 0) != 0) continue;
    std::string bytes;
    if (!decodeBase64(address.substr(prefix.size()), bytes) || bytes.empty()) throw refusedAddress(field, "is not valid base64");
    if (!startsLikeImage(type, bytes)) throw notAPicture(type);
    return;
  }
  const auto key = objects.keyOfPublicUrl(address);
  if (!key) {
    throw refusedAddress(field, "must be a picture uploaded here or a data:image/(jpeg|png|webp|gif);base64 address");
  }
  const auto object = objects.find(db, tenantId, *key);
  // sizeBytes is empty until the upload has happened, so a key that was only presigned stops here,
  // before its file is read.
  if (!object || !object->isPublic || !object->sizeBytes || !ObjectStore::isImageType(object->contentType)) {
    throw refusedAddress(field, "must name a picture uploaded here");
  }
  if (!startsLikeImage(object->contentType, objects.leadingBytes(*key, 16))) throw notAPicture(object->contentType);
}

}  // namespace vorandell::storage
