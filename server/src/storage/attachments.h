#pragma once
// Files attached to records (notes, checklist items): presigned upload, registration, removal and
// download addresses. Shared by every resource that keeps files, so the rules are the same wherever
// a file is attached.
//
// An upload address is made for one user and one record (its `binding`, such as "task:12"), one
// media type and at most the announced size. Registration accepts only uploads this user made for
// this record, once uploaded and not yet registered, and stores the size and type of the stored
// object, never those a client states.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "api/request.h"
#include "storage/object_store.h"
#include "storage/quota.h"

namespace vorandell::storage {

// The record registered files belong to.
struct AttachmentHolder {
  enum class Kind { Note, ChecklistItem };
  Kind kind = Kind::Note;
  std::int64_t id = 0;  // the note's or checklist item's row id
};

// A registered file, found by its owner's resource for a download.
struct StoredFile {
  std::string key;
  std::string filename;
};

class Attachments {
 public:
  Attachments(const ObjectStore& objects, StorageLimit limit, std::int64_t maxBytes)
      : objects_(objects), limit_(limit), maxBytes_(maxBytes) {}

  // Reads {filename, contentType, sizeBytes}; answers {uploadUrl, key}. 400 on a field (blocked
  // extension, type not accepted, size outside 1..max), 413 STORAGE_QUOTA_EXCEEDED when the
  // announced size does not fit.
  nlohmann::json presign(api::Request& r, const std::string& binding) const;

  // Registers `refs` (the body's `attachments`: [{key, filename, contentType, sizeBytes}]) to
  // `holder`, in the caller's transaction. 400 VALIDATION_ERROR naming `attachments[i].field` for a
  // key that is not the caller's upload for `binding`, not uploaded, already registered or listed
  // twice, a name that cannot be stored, or a type or size that differs from the stored object's;
  // 413 STORAGE_QUOTA_EXCEEDED when the files do not fit.
  void registerUploads(api::Request& r, const nlohmann::json& refs, const std::string& binding,
                       const AttachmentHolder& holder) const;

  // The same for a body that holds only `attachments`, which must name at least one file.
  void registerBody(api::Request& r, const std::string& binding, const AttachmentHolder& holder) const;

  // Deletes one of `holder`'s files (row, object and, after commit, bytes); false if it has none
  // with this id.
  bool remove(api::Request& r, const AttachmentHolder& holder, const std::string& publicId) const;

  // {downloadUrl}: a signed address; `?disposition=inline|attachment` names the file in
  // Content-Disposition, without it the browser decides (a media player). 400 on another value.
  nlohmann::json downloadAnswer(const api::Request& r, const StoredFile& file) const;

  // Removes the files of deleted attachments once the caller's transaction commits.
  void purgeRemoved(api::Request& r) const { objects_.purgeRemoved(r.db()); }

  // A SQL expression: the files of the holder whose row id is `holderId` (an SQL expression) as a
  // JSON array of {publicId, filename, contentType, sizeBytes}, oldest first.
  static std::string listSql(AttachmentHolder::Kind kind, const std::string& holderId);

  const StorageLimit& limit() const { return limit_; }

 private:
  const ObjectStore& objects_;
  StorageLimit limit_;
  std::int64_t maxBytes_;
};

}  // namespace vorandell::storage
