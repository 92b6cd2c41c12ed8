#pragma once
// Object storage stand-in: files under DATA/objects/ by opaque keys, written and read through
// presigned addresses. An upload address is bound to its key, method, expiry, content type and size
// limit by an HMAC; a download address to its key, expiry and disposition. Public objects (avatars,
// logos) are readable without a signature, their key being unguessable.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "api/request.h"
#include "api/response.h"
#include "store/db.h"

namespace vorandell::storage {

struct Upload {
  std::string key;
  std::string uploadUrl;
  std::string publicUrl;  // only meaningful for public objects
  std::int64_t expiresAt = 0;
};

struct ObjectInfo {
  std::string key;
  std::int64_t tenantId = 0;
  std::string contentType;
  std::optional<std::int64_t> sizeBytes;  // empty until uploaded
  bool isPublic = false;
};

// What an object is stored for. Only attachment uploads that no attachment row refers to may be
// cleaned up; an object stored for an unknown purpose (Other) is never deleted as an orphan.
enum class ObjectPurpose { Other, Attachment, Avatar, Logo };

struct ObjectOwner {
  std::int64_t tenantId = 0;
  std::optional<std::int64_t> userId;
  // The record an attachment upload is made for ("task:12"); empty for pictures.
  std::string binding;
  ObjectPurpose purpose = ObjectPurpose::Other;
};

class ObjectStore {
 public:
  ObjectStore(std::filesystem::path folder, std::string signingKey);
  void setPublicUrl(std::string url) { publicUrl_ = std::move(url); }

  // Registers a new object of `owner` and returns where to PUT it. Throws HttpError 400 for a
  // content type that is not a plain `type/subtype`.
  Upload presignUpload(store::Connection& db, const ObjectOwner& owner, const std::string& contentType,
                       std::int64_t maxBytes, bool isPublic, int ttlSeconds = 900) const;
  // A time-limited address to read the object; `disposition` is "inline" or "attachment".
  std::string presignDownload(const std::string& key, const std::optional<std::string>& disposition,
                              const std::optional<std::string>& filename, int ttlSeconds = 300) const;
  // The object if it belongs to this organisation.
  std::optional<ObjectInfo> find(store::Connection& db, std::int64_t tenantId, const std::string& key) const;
  // The key of an address `publicUrl` made for an object of this service; nullopt for any other.
  std::optional<std::string> keyOfPublicUrl(const std::string& address) const;
  // The first `count` bytes of the object's stored file (fewer when it is shorter or missing).
  std::string leadingBytes(const std::string& key, std::size_t count) const;
  // The size of the object's stored file; nullopt when there is none.
  std::optional<std::int64_t> storedSize(const std::string& key) const;
  // Deletes the object's row and file; false if it was not this organisation's.
  bool remove(store::Connection& db, std::int64_t tenantId, const std::string& key) const;
  // Removes the files of object rows deleted so far (see object_removals), once the caller's
  // transaction commits, and deletes attachment uploads never registered within a day.
  void purgeRemoved(store::Connection& db) const;

  // The raw routes: PUT and GET /objects/{key}.
  api::Response put(api::Request& request) const;
  api::Response get(api::Request& request) const;

  static bool isContentType(const std::string& value);
  static bool isImageType(const std::string& value);

 private:
  std::filesystem::path pathOf(const std::string& key) const;
  std::string sign(const std::string& canonical) const;

  std::filesystem::path folder_;
  std::string signingKey_;
  std::string publicUrl_;
};

}  // namespace vorandell::storage
