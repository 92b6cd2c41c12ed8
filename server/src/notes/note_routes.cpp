/*
 * Serves the notes of tasks, reminders and assignments with one set of handlers, told apart by the
 * OwnerKind bound into each route. Every request first calls openOwner, which refuses an owner the
 * caller may not see; those that change an existing note then call openEditableNote. Notes are
 * looked up by tenant and owner column, so a note id under another owner is not found. Changes
 * that leave a note behind answer with it, read again through noteById.
 */
#include "notes/note_routes.h"

#include "api/errors.h"
#include "api/validate.h"
#include "notes/owners.h"
#include "util/clock.h"
#include "util/crypto.h"
#include "util/plain_text.h"
#include "work/access.h"

namespace vorandell::notes {

namespace {

using nlohmann::json;
using Files = std::shared_ptr<const storage::Attachments>;

constexpr std::size_t kMaxBodyChars = 200000;
// An empty body passes this rule because a note may consist of files alone; createNote and
// updateNote refuse blank text when there are none.
constexpr api::TextRule kBodyRule{.min = 0, .max = kMaxBodyChars, .trim = false, .multiLine = true};

// The column order must match the positions noteJson reads. The text ends inside the WHERE clause,
// with the owner id as the placeholder to bind, so callers append a further condition or an ORDER
// BY. The left join keeps notes that have no author.
std::string noteSelect(const Owner& owner) {
  return "SELECT n.public_id, n.body, " +
         storage::Attachments::listSql(storage::AttachmentHolder::Kind::Note, "n.id") +
         ", u.name, u.public_id, n.created_at, n.source FROM notes n LEFT JOIN users u ON u.id = n.author_id "
         "WHERE n.tenant_id = :tenant AND n." + owner.kind->column + " = ? ";
}

json noteJson(store::Statement& st) {
  return {{"publicId", st.text(0)},
          {"body", st.text(1)},
          {"attachments", json::parse(st.text(2))},
          {"authorName", st.isNull(3) ? json(nullptr) : json(st.text(3))},
          {"authorPublicId", st.isNull(4) ? json(nullptr) : json(st.text(4))},
          {"createdAt", util::isoFromSeconds(st.i64(5))},
          {"source", st.text(6)}};
}

// Reads the row again after a write, so the answer carries the file list and author name as the
// database now has them.
json noteById(api::Request& r, const Owner& owner, std::int64_t noteId) {
  auto st = r.tenant().query(noteSelect(owner) + "AND n.id = ?", owner.id, noteId);
  if (!st.step()) throw api::notFound("Note not found");
  return noteJson(st);
}

struct Note {
  std::int64_t id = 0;
  bool hasFiles = false;
};

// The owner's note named by {noteId}, if the caller may change it: its author, or a work organiser.
// Notes by the system or that came by e-mail have no author here, so only organisers change them.
Note openEditableNote(api::Request& r, const Owner& owner) {
  auto st = r.tenant().query(std::string("SELECT n.id, n.author_id, n.source, EXISTS (SELECT 1 FROM attachments a "
                                         "WHERE a.note_id = n.id) FROM notes n WHERE n.tenant_id = :tenant AND n.") +
                                 owner.kind->column + " = ? AND n.public_id = ?",
                             owner.id, r.param("noteId"));
  if (!st.step()) throw api::notFound("Note not found");
  const auto& user = r.user();
  // An empty author never equals the user id, so a note without one needs an organiser. The source
  // must also be app, the value createNote stores.
  const bool ownAppNote = st.optI64(1) == user.userId && st.text(2) == "app";
  if (!ownAppNote && !work::organisesWork(user)) {
    throw api::forbidden("Only the note's author or a work organiser can change it");
  }
  return {st.i64(0), st.boolean(3)};
}

bool isBlank(const std::string& body) { return util::plainText(body).empty(); }

json listNotes(api::Request& r, const OwnerKind& kind) {
  const auto owner = openOwner(r, kind);
  json out = json::array();
  // Ordering by row id gives notes created in the same second a fixed order, which created_at
  // alone would not.
  for (auto st = r.tenant().query(noteSelect(owner) + "ORDER BY n.id DESC", owner.id); st.step();) {
    out.push_back(noteJson(st));
  }
  return out;
}

api::Response createNote(api::Request& r, const OwnerKind& kind, const Files& files) {
  const auto owner = openOwner(r, kind);
  const json& body = r.json();
  api::Fields f(body);
  f.onlyKnown({"body", "attachments"});
  const auto text = f.requiredText("body", kBodyRule);
  // Only a missing key or an empty array counts as no files; null or an object counts as files
  // here and goes on to registerUploads.
  const bool withFiles = body.contains("attachments") && !(body["attachments"].is_array() && body["attachments"].empty());
  // Asked only while the fields are fine so far, so a body already refused does not get a second
  // problem.
  if (f.ok() && isBlank(text) && !withFiles) f.problem("body", "must have text when the note carries no files");
  f.check();
  auto scope = r.tenant();
  const auto now = util::nowSeconds();
  scope.run(std::string("INSERT INTO notes (public_id, tenant_id, owner_kind, ") + owner.kind->column +
                ", body, source, author_id, created_at, updated_at) VALUES (?, :tenant, ?, ?, ?, 'app', ?, ?, ?)",
            util::newPublicId(), std::string(owner.kind->name), owner.id, text, r.user().userId, now, now);
  // Must be read before anything else is inserted on this connection.
  const auto noteId = scope.connection().lastInsertId();
  // The files were uploaded before the note existed, so their binding is the owner's, such as
  // task:12, while the holder is the new note.
  if (withFiles) files->registerUploads(r, body["attachments"], owner.binding(), {storage::AttachmentHolder::Kind::Note, noteId});
  return api::Response::ok(noteById(r, owner, noteId), 201);
}

api::Response updateNote(api::Request& r, const OwnerKind& kind) {
  const auto owner = openOwner(r, kind);
  // Found and permitted before the fields are checked, so a caller without the right gets 404 or
  // 403 rather than a list of field problems.
  const auto note = openEditableNote(r, owner);
  api::Fields f(r.json());
  f.onlyKnown({"body"});
  const auto text = f.requiredText("body", kBodyRule);
  // The text may be emptied while the note still has a file.
  if (f.ok() && isBlank(text) && !note.hasFiles) f.problem("body", "must have text when the note carries no files");
  f.check();
  r.tenant().run("UPDATE notes SET body = ?, updated_at = ? WHERE tenant_id = :tenant AND id = ?", text,
                 util::nowSeconds(), note.id);
  return api::Response::ok(noteById(r, owner, note.id));
}

api::Response addFiles(api::Request& r, const OwnerKind& kind, const Files& files) {
  const auto owner = openOwner(r, kind);
  const auto note = openEditableNote(r, owner);
  files->registerBody(r, owner.binding(), {storage::AttachmentHolder::Kind::Note, note.id});
  return api::Response::ok(noteById(r, owner, note.id));
}

api::Response removeFile(api::Request& r, const OwnerKind& kind, const Files& files) {
  const auto owner = openOwner(r, kind);
  const auto note = openEditableNote(r, owner);
  if (!files->remove(r, {storage::AttachmentHolder::Kind::Note, note.id}, r.param("attachmentId"))) {
    throw api::notFound("Attachment not found");
  }
  return api::Response::ok(noteById(r, owner, note.id));
}

api::Response removeNote(api::Request& r, const OwnerKind& kind, const Files& files) {
  const auto owner = openOwner(r, kind);
  const auto note = openEditableNote(r, owner);
  // Its attachments, their objects and (after commit) their bytes go with it.
  r.tenant().run("DELETE FROM notes WHERE tenant_id = :tenant AND id = ?", note.id);
  // This call takes no note id, so it relies on the DELETE having run first.
  files->purgeRemoved(r);
  return api::Response::ok(nullptr);
}

api::Response download(api::Request& r, const OwnerKind& kind, const Files& files) {
  const auto owner = openOwner(r, kind);
  // Seeing the owner is enough to download. The join to notes ties the file to this owner, so the
  // path needs no note id and a file of another owner's note is not found.
  auto st = r.tenant().query(std::string("SELECT a.object_key, a.filename FROM attachments a JOIN notes n ON n.id = a.note_id "
                                         "WHERE a.tenant_id = :tenant AND a.public_id = ? AND n.") +
                                 owner.kind->column + " = ?",
                             r.param("attachmentId"), owner.id);
  if (!st.step()) throw api::notFound("Attachment not found");
  return api::Response::ok(files->downloadAnswer(r, {st.text(0), st.text(1)}));
}

}  // namespace

void registerNoteRoutes(api::Router& router, Files files) {
  for (const OwnerKind* k : {&kTaskOwner, &kReminderOwner, &kAssignmentOwner}) {
    // Refers to the namespace-level constant, not to the loop variable, so the handlers can hold
    // it by reference after this function returns.
    const OwnerKind& kind = *k;
    const std::string base = std::string("/") + kind.segment + "/{id}/notes";
    router.get(base, [&kind](api::Request& r) { return api::Response::ok(listNotes(r, kind)); });
    router.post(base, [&kind, files](api::Request& r) { return createNote(r, kind, files); });
    router.post(base + "/attachments/presign", [&kind, files](api::Request& r) {
      return api::Response::ok(files->presign(r, openOwner(r, kind).binding()));
    });
    router.get(base + "/attachments/{attachmentId}/download",
               [&kind, files](api::Request& r) { return download(r, kind, files); });
    router.patch(base + "/{noteId}", [&kind](api::Request& r) { return updateNote(r, kind); });
    router.del(base + "/{noteId}", [&kind, files](api::Request& r) { return removeNote(r, kind, files); });
    router.post(base + "/{noteId}/attachments", [&kind, files](api::Request& r) { return addFiles(r, kind, files); });
    router.del(base + "/{noteId}/attachments/{attachmentId}",
               [&kind, files](api::Request& r) { return removeFile(r, kind, files); });
  }
}

}  // namespace vorandell::notes
