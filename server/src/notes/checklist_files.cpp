/*
 * Serves the files of a checklist item: presigning an upload, registering uploaded files, removing
 * one and answering a download. Each request first opens the task, then the item inside it, so an
 * item id under the wrong task is not found. openEntry settles visibility and the right to
 * document together; requests that add or remove files go through openDocumentableEntry, while
 * download needs only openEntry.
 */
#include "notes/checklist_files.h"

#include "api/errors.h"
#include "work/access.h"

namespace vorandell::notes {

namespace {

using nlohmann::json;
using Files = std::shared_ptr<const storage::Attachments>;
using Kind = storage::AttachmentHolder::Kind;

struct Entry {
  std::int64_t id = 0;
  bool mayDocument = false;
  // Presigning and registering hand over this same text, such as checklist_item:12, so both must
  // take it from here.
  std::string binding() const { return "checklist_item:" + std::to_string(id); }
  storage::AttachmentHolder holder() const { return {Kind::ChecklistItem, id}; }
};

Entry openEntry(api::Request& r) {
  const auto task = work::openItem(r, work::Kind::Task, r.param("id"));
  auto st = r.tenant().query(
      "SELECT c.id, EXISTS (SELECT 1 FROM checklist_item_assignees WHERE checklist_item_id = c.id AND user_id = ?), "
      "EXISTS (SELECT 1 FROM checklist_item_assignees WHERE checklist_item_id = c.id) "
      "FROM checklist_items c WHERE c.tenant_id = :tenant AND c.work_item_id = ? AND c.public_id = ?",
      r.user().userId, task.id, r.param("itemId"));
  if (!st.step()) throw api::notFound("Checklist item not found");
  // The task's assignee counts only while the item has no assignees: with item assignee 5 and task
  // assignee 7, user 7 gets false here and needs task.manages.
  const bool mine = st.boolean(1) || (!st.boolean(2) && task.assigneeId == r.user().userId);
  return {st.i64(0), task.manages || mine};
}

Entry openDocumentableEntry(api::Request& r) {
  const auto entry = openEntry(r);
  if (!entry.mayDocument) throw api::forbidden("This subtask is not assigned to you");
  return entry;
}

// listSql supplies a column expression that yields the list as JSON text, so a single row holds
// the item's files.
json filesOf(api::Request& r, const Entry& entry) {
  auto st = r.tenant().query("SELECT " + storage::Attachments::listSql(Kind::ChecklistItem, "c.id") +
                                 " FROM checklist_items c WHERE c.tenant_id = :tenant AND c.id = ?",
                             entry.id);
  st.step();
  return json::parse(st.text(0));
}

api::Response addFiles(api::Request& r, const Files& files) {
  const auto entry = openDocumentableEntry(r);
  files->registerBody(r, entry.binding(), entry.holder());
  return api::Response::ok(filesOf(r, entry));
}

api::Response removeFile(api::Request& r, const Files& files) {
  const auto entry = openDocumentableEntry(r);
  if (!files->remove(r, entry.holder(), r.param("attachmentId"))) throw api::notFound("Attachment not found");
  return api::Response::ok(nullptr);
}

api::Response download(api::Request& r, const Files& files) {
  const auto entry = openEntry(r);
  // The item id in the condition keeps a file of another item from being reached through this
  // path.
  auto st = r.tenant().query("SELECT object_key, filename FROM attachments WHERE tenant_id = :tenant AND public_id = ? "
                             "AND checklist_item_id = ?",
                             r.param("attachmentId"), entry.id);
  if (!st.step()) throw api::notFound("Attachment not found");
  return api::Response::ok(files->downloadAnswer(r, {st.text(0), st.text(1)}));
}

}  // namespace

// Each handler copies the shared pointer, so the Attachments object lives as long as the handlers
// do.
void registerChecklistFileRoutes(api::Router& router, Files files) {
  const std::string base = "/tasks/{id}/checklist/{itemId}/attachments";
  router.post(base + "/presign", [files](api::Request& r) {
    return api::Response::ok(files->presign(r, openDocumentableEntry(r).binding()));
  });
  router.post(base, [files](api::Request& r) { return addFiles(r, files); });
  router.del(base + "/{attachmentId}", [files](api::Request& r) { return removeFile(r, files); });
  router.get(base + "/{attachmentId}/download", [files](api::Request& r) { return download(r, files); });
}

}  // namespace vorandell::notes
