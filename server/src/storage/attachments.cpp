/*
 * Takes attachments from upload address through registration to download and removal. presign
 * checks the announced file and issues an address whose key is tied to the user and a binding;
 * registerUploads later checks the listed keys against the objects table and inserts the
 * attachment rows. The binding must be the same in both steps, or the key is refused. registerBody
 * wraps this for a body that holds only the list, and listSql supplies an SQL expression that
 * embeds a record's files in another query.
 */
#include "storage/attachments.h"

#include <limits>
#include <set>

#include "api/errors.h"
#include "api/validate.h"
#include "storage/attachment_rules.h"
#include "util/clock.h"
#include "util/crypto.h"

namespace vorandell::storage {

namespace {

using nlohmann::json;

constexpr std::size_t kMaxFilesPerRequest = 50;
constexpr int kUploadTtl = 900;
// A voice player keeps its address while the user listens; other downloads are used at once.
constexpr int kDownloadTtl = 300;
constexpr int kPlayerTtl = 3600;

// The result is concatenated into SQL text, so it must remain a fixed column name. Any kind other
// than Note is treated as a checklist item.
const char* holderColumn(AttachmentHolder::Kind kind) {
  return kind == AttachmentHolder::Kind::Note ? "note_id" : "checklist_item_id";
}

// Stored in owner_kind next to the id column chosen by holderColumn, so the two functions must
// agree for each kind.
const char* holderKind(AttachmentHolder::Kind kind) {
  return kind == AttachmentHolder::Kind::Note ? "note" : "checklist_item";
}

// One file of a registration body, checked against the object it names.
struct Checked {
  // The type and size come from the objects row, not from the client's claim; the room check and
  // the inserted attachment both use them.
  std::string key, filename, contentType;
  std::int64_t sizeBytes = 0;
};

// Returns a value only if the file passes every check; otherwise its problems go into `all` under
// the prefix `at`. `seen` is shared by all files of one request.
std::optional<Checked> checkRef(api::Request& r, const json& ref, const std::string& binding, api::Fields& all,
                                const std::string& at, std::set<std::string>& seen) {
  if (!ref.is_object()) {
    all.problem(at, "must be an uploaded file {key, filename, contentType, sizeBytes}");
    return std::nullopt;
  }
  api::Fields f(ref);
  f.onlyKnown({"key", "filename", "contentType", "sizeBytes"});
  const auto key = f.requiredText("key", {.max = 64});
  // A loose first bound on the raw text; filenameProblem then applies the real limit of 255
  // characters to the trimmed name.
  const auto filename = f.requiredText("filename", {.max = 1000});
  const auto contentType = f.requiredText("contentType", {.max = 255});
  const auto sizeBytes = f.optionalInt("sizeBytes", 0, std::numeric_limits<std::int64_t>::max());
  // optionalInt lets an absent field through, so this line is what makes the size required.
  if (!ref.contains("sizeBytes")) f.problem("sizeBytes", "is required");
  if (f.ok()) {
    if (const auto problem = filenameProblem(filename)) f.problem("filename", *problem);
  }
  std::optional<Checked> out;
  if (f.ok()) {
    auto st = r.tenant().query("SELECT content_type, size_bytes, uploaded_at, registered_at, created_by, binding "
                               "FROM objects WHERE tenant_id = :tenant AND key = ?",
                               key);
    // Another organisation's key, another user's, or one made for another record: all alike.
    if (!st.step() || st.optI64(4) != r.user().userId || st.optText(5) != binding) {
      f.problem("key", "is not an upload of yours for this record");
    } else if (st.isNull(2)) {
      f.problem("key", "has not been uploaded");
    } else if (!st.isNull(3)) {
      f.problem("key", "is already registered");
    } else if (!seen.insert(key).second) {
      // The database cannot catch a repeat, because registered_at is written only after the whole
      // list has passed. For the keys A, A the first is accepted and the second is refused here.
      f.problem("key", "is listed twice");
    } else {
      out = Checked{key, api::trimmed(filename), st.text(0), st.i64(1)};
      // Only the client's type is normalised, so "Image/PNG; q=1" agrees with a stored
      // "image/png".
      if (normaliseMediaType(contentType) != out->contentType) {
        f.problem("contentType", "differs from the uploaded file's type (" + out->contentType + ")");
      }
      if (*sizeBytes != out->sizeBytes) {
        f.problem("sizeBytes", "differs from the uploaded file's size (" + std::to_string(out->sizeBytes) + " bytes)");
      }
    }
  }
  // `out` may already be filled when the type or size differs, so the verdict comes from `f` and
  // not from `out`.
  if (f.ok()) return out;
  // Name each problem by its place in the list: attachments[2].key.
  try {
    // check() throws here because `f` has problems, and the exception serves only to read them
    // out. It is caught, so the remaining files are still checked and one answer can name the
    // faults of several.
    f.check();
  } catch (const api::HttpError& e) {
    for (const auto& [field, message] : e.details().items()) all.problem(at + "." + field, message.get<std::string>());
  }
  return std::nullopt;
}

}  // namespace

json Attachments::presign(api::Request& r, const std::string& binding) const {
  api::Fields f(r.json());
  f.onlyKnown({"filename", "contentType", "sizeBytes"});
  const auto filename = f.requiredText("filename", {.max = 1000});
  const auto declaredType = f.requiredText("contentType", {.max = 255});
  // The range starts at 1, so an empty file is refused here, as is one larger than maxBytes_.
  const auto sizeBytes = f.optionalInt("sizeBytes", 1, maxBytes_);
  if (!r.json().contains("sizeBytes")) f.problem("sizeBytes", "is required");
  const auto contentType = normaliseMediaType(declaredType);
  if (f.ok()) {
    if (const auto problem = filenameProblem(filename)) f.problem("filename", *problem);
    if (!isAcceptedType(contentType)) f.problem("contentType", "is not an accepted type of file");
  }
  // Throws if any problem was recorded, so a refused body neither reaches the room check nor gets
  // an upload address.
  f.check();
  auto scope = r.tenant();
  requireRoom(scope, limit_, *sizeBytes);
  const auto& user = r.user();
  // The address takes exactly the announced size at most, so the upload cannot outgrow the room
  // checked here; registration counts the size actually stored.
  const auto upload = objects_.presignUpload(r.db(), {user.tenantId, user.userId, binding, ObjectPurpose::Attachment},
                                             contentType, *sizeBytes, false, kUploadTtl);
  objects_.purgeRemoved(r.db());
  return {{"uploadUrl", upload.uploadUrl}, {"key", upload.key}};
}

// Checks the whole list before the first write, so one bad file keeps all of them out. An empty
// list passes and inserts nothing; registerBody is where it is refused. No transaction is opened
// here, so keeping the inserts and updates together rests with the caller.
void Attachments::registerUploads(api::Request& r, const json& refs, const std::string& binding,
                                  const AttachmentHolder& holder) const {
  const json none = json::object();
  api::Fields all(none);
  std::vector<Checked> files;
  if (!refs.is_array()) {
    all.problem("attachments", "must be a list of uploaded files");
  } else if (refs.size() > kMaxFilesPerRequest) {
    all.problem("attachments", "must hold at most " + std::to_string(kMaxFilesPerRequest) + " files");
  } else {
    std::set<std::string> seen;
    for (std::size_t i = 0; i < refs.size(); ++i) {
      if (auto file = checkRef(r, refs[i], binding, all, "attachments[" + std::to_string(i) + "]", seen)) {
        files.push_back(std::move(*file));
      }
    }
  }
  all.check();
  auto scope = r.tenant();
  // Room is required for the sum, since files that fit one by one may not fit together: sizes 10,
  // 20 and 5 are checked as 35.
  std::int64_t adding = 0;
  for (const auto& file : files) adding += file.sizeBytes;
  requireRoom(scope, limit_, adding);
  const auto now = util::nowSeconds();
  const std::string insert = std::string("INSERT INTO attachments (public_id, tenant_id, owner_kind, ") +
                             holderColumn(holder.kind) +
                             ", object_key, filename, content_type, size_bytes, created_by, created_at) "
                             "VALUES (?, :tenant, ?, ?, ?, ?, ?, ?, ?, ?)";
  for (const auto& file : files) {
    scope.run(insert, util::newPublicId(), std::string(holderKind(holder.kind)), holder.id, file.key, file.filename,
              file.contentType, file.sizeBytes, r.user().userId, now);
    // Marks the key as used, so a later request naming it gets "is already registered" from
    // checkRef.
    scope.run("UPDATE objects SET registered_at = ? WHERE tenant_id = :tenant AND key = ?", now, file.key);
  }
}

void Attachments::registerBody(api::Request& r, const std::string& binding, const AttachmentHolder& holder) const {
  const json& body = r.json();
  api::Fields f(body);
  f.onlyKnown({"attachments"});
  if (!body.contains("attachments")) f.problem("attachments", "is required");
  else if (body["attachments"].is_array() && body["attachments"].empty()) f.problem("attachments", "must name at least one file");
  // Has to come before the lookup below: `body` is const, and operator[] on a const json object
  // requires the key to exist. A value that is not an array passes this point and is refused by
  // registerUploads.
  f.check();
  registerUploads(r, body["attachments"], binding, holder);
}

// The holder's column is part of the condition, so an attachment of another record matches nothing
// and the answer is false, as for an unknown id.
bool Attachments::remove(api::Request& r, const AttachmentHolder& holder, const std::string& publicId) const {
  // The object row and the bytes go with the attachment (a trigger and purgeRemoved).
  const int removed = r.tenant().run(std::string("DELETE FROM attachments WHERE tenant_id = :tenant AND public_id = ? AND ") +
                                         holderColumn(holder.kind) + " = ?",
                                     publicId, holder.id);
  objects_.purgeRemoved(r.db());
  return removed > 0;
}

json Attachments::downloadAnswer(const api::Request& r, const StoredFile& file) const {
  const auto disposition = r.queryParam("disposition");
  if (disposition && *disposition != "inline" && *disposition != "attachment") {
    throw api::badRequest("VALIDATION_ERROR", "disposition: must be inline or attachment",
                          {{"disposition", "must be inline or attachment"}});
  }
  // Leaving out the disposition is what marks a player: it gets 3600, while an explicit "inline"
  // or "attachment" gets 300.
  const int ttl = disposition ? kDownloadTtl : kPlayerTtl;
  return {{"downloadUrl", objects_.presignDownload(file.key, disposition, file.filename, ttl)}};
}

// `holderId` is pasted in as SQL, so it must be an expression written in code, such as a column of
// the outer query, and not a value from a request. The inner select orders by id before the rows
// are gathered, and a record without files yields an empty array rather than null.
std::string Attachments::listSql(AttachmentHolder::Kind kind, const std::string& holderId) {
  return std::string("(SELECT json_group_array(json_object('publicId', x.public_id, 'filename', x.filename, "
                     "'contentType', x.content_type, 'sizeBytes', x.size_bytes)) FROM (SELECT * FROM attachments WHERE ") +
         holderColumn(kind) + " = " + holderId + " ORDER BY id) x)";
}

}  // namespace vorandell::storage
