#pragma once
// Evidence files of checklist items:
//   POST   /tasks/{id}/checklist/{itemId}/attachments/presign {filename, contentType, sizeBytes}  {uploadUrl, key}
//   POST   /tasks/{id}/checklist/{itemId}/attachments {attachments}   the item's files, oldest first
//   DELETE /tasks/{id}/checklist/{itemId}/attachments/{attachmentId}  null
//   GET    /tasks/{id}/checklist/{itemId}/attachments/{attachmentId}/download[?disposition]  {downloadUrl}
// Everyone who sees the task downloads; the files are added and removed by those who may document
// the item (the task's managers, the item's assignees, or for an item without assignees the task's
// assignee), like its comment.
#include <memory>

#include "api/router.h"
#include "storage/attachments.h"

namespace vorandell::notes {

void registerChecklistFileRoutes(api::Router& router, std::shared_ptr<const storage::Attachments> files);

}  // namespace vorandell::notes
