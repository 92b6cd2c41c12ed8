/*
 * Keeps uploaded files on disk with one row per file in the objects table, and serves them through
 * signed addresses. presignUpload creates the row and the address; put checks that address, marks
 * the row as uploaded and writes the file; get serves it once uploaded. Signing and checking
 * rebuild the same newline-separated text, so both sides must change together. Rows removed
 * elsewhere leave their keys in object_removals, which purgeRemoved turns into file deletions
 * after commit.
 */
#include "storage/object_store.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <vector>

#include "api/errors.h"
#include "notify/on_commit.h"
#include "storage/content_disposition.h"
#include "storage/image_signature.h"
#include "util/clock.h"
#include "util/crypto.h"

namespace vorandell::storage {

namespace {

// The form of the keys presignUpload makes: 16 random bytes as 32 lowercase hex digits. Methods
// here test it before a key from outside becomes a path, so no slash or dot gets into one.
bool isKey(const std::string& key) {
  return key.size() == 32 &&
         std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Encodes a query value: "image/png" becomes "image%2Fpng". The unsigned loop variable keeps both
// hex indexes within 0..15 for bytes above 0x7F.
std::string urlEncode(const std::string& value) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : value) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

api::HttpError refused(const std::string& code, const std::string& message) { return {403, code, message}; }

// These words are stored in objects.purpose, and cleanupOrphans selects on 'attachment', so
// renaming one needs the stored rows changed too. Other gives no value and is stored as NULL,
// which that query never matches.
std::optional<std::string> purposeName(ObjectPurpose purpose) {
  switch (purpose) {
    case ObjectPurpose::Attachment: return "attachment";
    case ObjectPurpose::Avatar: return "avatar";
    case ObjectPurpose::Logo: return "logo";
    case ObjectPurpose::Other: break;
  }
  return std::nullopt;
}

}  // namespace

ObjectStore::ObjectStore(std::filesystem::path folder, std::string signingKey)
    : folder_(std::move(folder)), signingKey_(std::move(signingKey)) {
  std::filesystem::create_directories(folder_);
}

// Accepts lowercase type/subtype only, up to 64 and 127 characters. "Image/PNG" and "text/html;
// charset=utf-8" both fail: there is no room for capitals, spaces or parameters.
bool ObjectStore::isContentType(const std::string& value) {
  static const std::regex pattern(R"(^[a-z0-9][a-z0-9!#$&^_.+-]{0,63}/[a-z0-9][a-z0-9!#$&^_.+-]{0,126}$)");
  return std::regex_match(value, pattern);
}

bool ObjectStore::isImageType(const std::string& value) {
  return value == "image/png" || value == "image/jpeg" || value == "image/webp" || value == "image/gif";
}

// The first two digits name a subfolder, so a key starting "ab" lies under ab/. That spreads the
// files over at most 256 folders.
std::filesystem::path ObjectStore::pathOf(const std::string& key) const { return folder_ / key.substr(0, 2) / key; }

// The signed text starts with the method, so a signature made for a download does not fit an
// upload of the same key.
std::string ObjectStore::sign(const std::string& canonical) const {
  return util::base64UrlEncode(util::hmacSha256(signingKey_, canonical));
}

Upload ObjectStore::presignUpload(store::Connection& db, const ObjectOwner& owner, const std::string& contentType,
                                  std::int64_t maxBytes, bool isPublic, int ttlSeconds) const {
  if (!isContentType(contentType)) {
    throw api::badRequest("VALIDATION_ERROR", "Some fields are missing or invalid",
                          {{"contentType", "must be a media type such as image/png"}});
  }
  Upload upload;
  upload.key = util::toHex(util::randomBytes(16));
  upload.expiresAt = util::nowSeconds() + ttlSeconds;
  // The row must exist before the address is used, because put only updates rows and never inserts
  // one. A missing binding is stored as NULL, which keeps the object out of the one-day sweep in
  // purgeRemoved.
  db.run("INSERT INTO objects (key, tenant_id, content_type, max_bytes, is_public, created_by, created_at, binding, purpose) "
         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
         upload.key, owner.tenantId, contentType, maxBytes, isPublic, owner.userId, util::nowSeconds(),
         owner.binding.empty() ? std::nullopt : std::optional<std::string>(owner.binding), purposeName(owner.purpose));
  const std::string expires = std::to_string(upload.expiresAt);
  const std::string max = std::to_string(maxBytes);
  // Type and size limit are part of the signed text because put takes both from the address, not
  // from the row; changing either there breaks the signature.
  const std::string signature = sign("PUT\n" + upload.key + "\n" + expires + "\n" + contentType + "\n" + max);
  upload.uploadUrl = publicUrl_ + "/objects/" + upload.key + "?expires=" + expires + "&type=" + urlEncode(contentType) +
                     "&max=" + max + "&signature=" + signature;
  // Has no signature, so get serves it only when the row is marked public.
  upload.publicUrl = publicUrl_ + "/objects/" + upload.key;
  return upload;
}

std::string ObjectStore::presignDownload(const std::string& key, const std::optional<std::string>& disposition,
                                         const std::optional<std::string>& filename, int ttlSeconds) const {
  const std::string expires = std::to_string(util::nowSeconds() + ttlSeconds);
  // A missing value is signed as an empty one, and get reads an absent parameter the same way.
  // Leaving the parameter out of the address therefore still gives a matching signature.
  const std::string d = disposition.value_or("");
  const std::string f = filename.value_or("");
  std::string url = publicUrl_ + "/objects/" + key + "?expires=" + expires;
  if (!d.empty()) url += "&disposition=" + urlEncode(d);
  if (!f.empty()) url += "&filename=" + urlEncode(f);
  return url + "&signature=" + sign("GET\n" + key + "\n" + expires + "\n" + d + "\n" + f);
}

std::optional<ObjectInfo> ObjectStore::find(store::Connection& db, std::int64_t tenantId, const std::string& key) const {
  if (!isKey(key)) return std::nullopt;
  auto st = db.query("SELECT tenant_id, content_type, size_bytes, is_public FROM objects WHERE key = ?", key);
  // A key of another organisation gets the same answer as an unknown one.
  if (!st.step() || st.i64(0) != tenantId) return std::nullopt;
  return ObjectInfo{key, st.i64(0), st.text(1), st.optI64(2), st.boolean(3)};
}

std::optional<std::string> ObjectStore::keyOfPublicUrl(const std::string& address) const {
  const std::string prefix = publicUrl_ + "/objects/";
  // Without a configured public address the prefix would be just "/objects/" and match relative
  // addresses, so nothing is recognised then.
  if (publicUrl_.empty() || address.rfind(prefix, 0) != 0) return std::nullopt;
  const std::string key = address.substr(prefix.size());
  // Also turns down a signed address, whose query string makes the rest longer than a key.
  if (!isKey(key)) return std::nullopt;
  return key;
}

std::string ObjectStore::leadingBytes(const std::string& key, std::size_t count) const {
  if (!isKey(key)) return {};
  std::ifstream in(pathOf(key), std::ios::binary);
  std::string bytes(count, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  // Cuts the buffer to what was read: asking for 16 bytes of a 10-byte file gives 10, and a file
  // that cannot be opened gives an empty string.
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return bytes;
}

// Asks the disk, not the row, which is what lets reconcileUsage find differences between them. Any
// file system error counts as no file.
std::optional<std::int64_t> ObjectStore::storedSize(const std::string& key) const {
  if (!isKey(key)) return std::nullopt;
  std::error_code ec;
  const auto size = std::filesystem::file_size(pathOf(key), ec);
  if (ec) return std::nullopt;
  return static_cast<std::int64_t>(size);
}

bool ObjectStore::remove(store::Connection& db, std::int64_t tenantId, const std::string& key) const {
  if (!find(db, tenantId, key)) return false;
  db.run("DELETE FROM objects WHERE key = ?", key);
  std::error_code ec;
  // The error code keeps a file that is already gone, or never arrived, from failing the call.
  std::filesystem::remove(pathOf(key), ec);
  return true;
}

void ObjectStore::purgeRemoved(store::Connection& db) const {
  // An upload address lives 15 minutes; a day later an unregistered upload is only an orphan of a
  // batch that failed (it never counted towards the organisation's storage).
  db.run("DELETE FROM objects WHERE binding IS NOT NULL AND registered_at IS NULL AND created_at < ?",
         util::nowSeconds() - 24 * 3600);
  std::vector<std::filesystem::path> files;
  // Read after the sweep above, so files queued by the rows it deleted are included in this round.
  // The queue covers every organisation, not only the caller's.
  for (auto st = db.query("SELECT key FROM object_removals"); st.step();) {
    if (isKey(st.text(0))) files.push_back(pathOf(st.text(0)));
  }
  if (files.empty()) return;
  db.run("DELETE FROM object_removals");
  // The bytes wait for the commit: after a rollback the rows are back and still need their files.
  // The list is moved into the callback because the queue rows are deleted by then.
  notify::afterCommit(db, [files = std::move(files)] {
    for (const auto& file : files) {
      std::error_code ec;
      std::filesystem::remove(file, ec);
    }
  });
}

api::Response ObjectStore::put(api::Request& request) const {
  const std::string& key = request.param("key");
  const auto expires = request.queryParam("expires");
  const auto type = request.queryParam("type");
  const auto max = request.queryParam("max");
  const auto signature = request.queryParam("signature");
  if (!isKey(key) || !expires || !type || !max || !signature) throw refused("SIGNATURE_INVALID", "This upload address is not valid");
  const std::string expected = sign("PUT\n" + key + "\n" + *expires + "\n" + *type + "\n" + *max);
  // Everything below trusts the query values only because of this check. It also comes before
  // std::stoll, which would throw on text that is not a number.
  if (!util::constantTimeEquals(*signature, expected)) throw refused("SIGNATURE_INVALID", "This upload address is not valid");
  if (std::stoll(*expires) < util::nowSeconds()) throw refused("URL_EXPIRED", "This upload address has expired");
  if (request.header("content-type") != *type) {
    throw refused("CONTENT_TYPE_MISMATCH", "The file's Content-Type differs from the one this address was made for");
  }
  // A file of exactly the allowed size passes.
  if (static_cast<std::int64_t>(request.body.size()) > std::stoll(*max)) {
    throw api::HttpError(413, "PAYLOAD_TOO_LARGE", "The file is larger than this address allows");
  }
  // Only the four picture types have their content examined; other types are stored as declared.
  if (isImageType(*type) && !startsLikeImage(*type, request.body)) {
    throw api::HttpError(415, "FILE_TYPE_MISMATCH", "The file's content is not a " + *type + " picture");
  }
  auto& db = request.db();
  // A registered file is counted at its registered size: it cannot be replaced afterwards.
  if (db.run("UPDATE objects SET size_bytes = ?, uploaded_at = ? WHERE key = ? AND registered_at IS NULL",
             static_cast<std::int64_t>(request.body.size()), util::nowSeconds(), key) == 0) {
    // No row was updated, either because the file is registered or because the key has no row;
    // this query tells the two apart.
    auto st = db.query("SELECT 1 FROM objects WHERE key = ?", key);
    if (st.step()) throw api::conflict("OBJECT_REGISTERED", "This file is already registered and cannot be replaced");
    throw api::notFound();
  }
  const auto file = pathOf(key);
  std::filesystem::create_directories(file.parent_path());
  // Written beside its final place and then renamed, so a reader never meets a half-written file.
  // A second upload before registration replaces the first in the same way.
  const auto partial = file.parent_path() / ("." + key + ".tmp");
  {
    // The inner block closes the stream, and so flushes it, before the rename.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(request.body.data(), static_cast<std::streamsize>(request.body.size()));
    if (!out) throw std::runtime_error("cannot write object file");
  }
  std::filesystem::rename(partial, file);
  return api::Response::ok(nlohmann::json{{"key", key}, {"sizeBytes", request.body.size()}});
}

api::Response ObjectStore::get(api::Request& request) const {
  const std::string& key = request.param("key");
  if (!isKey(key)) throw api::notFound();
  const auto signature = request.queryParam("signature");
  const std::string disposition = request.queryParam("disposition").value_or("");
  const std::string filename = request.queryParam("filename").value_or("");
  // Called at two points: before the lookup when a signature was sent, and after it when the
  // object turns out not to be public.
  const auto checkSignature = [&] {
    const auto expires = request.queryParam("expires");
    if (!signature || !expires) throw refused("SIGNATURE_INVALID", "This download address is not valid");
    const std::string expected = sign("GET\n" + key + "\n" + *expires + "\n" + disposition + "\n" + filename);
    if (!util::constantTimeEquals(*signature, expected)) throw refused("SIGNATURE_INVALID", "This download address is not valid");
    if (std::stoll(*expires) < util::nowSeconds()) throw refused("URL_EXPIRED", "This download address has expired");
  };
  // A signed address is checked before the key is looked up, so a forged one learns nothing about
  // which keys exist.
  if (signature) checkSignature();
  auto st = request.db().query("SELECT content_type, is_public, uploaded_at FROM objects WHERE key = ?", key);
  // A row without uploaded_at was presigned but has received no file yet, so it is answered like
  // an unknown key.
  if (!st.step() || st.isNull(2)) throw api::notFound();
  const std::string contentType = st.text(0);
  const bool isPublic = st.boolean(1);
  // Reached without a signature, so this call always ends in SIGNATURE_INVALID.
  if (!signature && !isPublic) checkSignature();
  auto response = api::Response::sendFile(pathOf(key), contentType);
  // Any other value, or none, sends no Content-Disposition and leaves the choice to the browser.
  if (disposition == "inline" || disposition == "attachment") {
    response.header("Content-Disposition", contentDisposition(disposition, filename));
  }
  // Stored files are shown by other origins (the client) but must never run as a page of this one.
  response.header("Content-Security-Policy", "sandbox; default-src 'none'; img-src 'self' data:; media-src 'self'");
  response.header("Cross-Origin-Resource-Policy", "cross-origin");
  // Shared caches may keep a public file for a day, but only under its unsigned address. A signed
  // answer, even for a public file, stays in the user's own cache for 300 seconds.
  response.header("Cache-Control", isPublic && !signature ? "public, max-age=86400" : "private, max-age=300");
  return response;
}

}  // namespace vorandell::storage
