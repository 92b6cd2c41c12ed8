#pragma once
// The eight note requests on each owner segment (tasks, reminders, assignments):
//   GET    /{segment}/{id}/notes                                   the notes, newest first
//   POST   /{segment}/{id}/notes {body, attachments?}              201, the Note
//   PATCH  /{segment}/{id}/notes/{noteId} {body}                   the Note
//   POST   /{segment}/{id}/notes/{noteId}/attachments {attachments}  the Note
//   POST   /{segment}/{id}/notes/attachments/presign {filename, contentType, sizeBytes}  {uploadUrl, key}
//   DELETE /{segment}/{id}/notes/{noteId}/attachments/{attachmentId}  the Note without it
//   DELETE /{segment}/{id}/notes/{noteId}                          null
//   GET    /{segment}/{id}/notes/attachments/{attachmentId}/download[?disposition]  {downloadUrl}
#include <memory>

#include "api/router.h"
#include "storage/attachments.h"

namespace vorandell::notes {

void registerNoteRoutes(api::Router& router, std::shared_ptr<const storage::Attachments> files);

}  // namespace vorandell::notes
