/*
 * Builds the one Attachments object that the note routes and the checklist file routes share, then
 * registers both groups.
 */
#include "notes/routes.h"

#include <algorithm>

#include "notes/checklist_files.h"
#include "notes/note_routes.h"
#include "storage/attachment_rules.h"

namespace vorandell::notes {

void registerRoutes(api::Router& router, app::Context& context) {
  // The setting can lower the built-in limit but not raise it.
  const auto maxBytes = std::min<std::int64_t>(storage::kMaxAttachmentBytes,
                                               static_cast<std::int64_t>(context.settings.maxUploadBytes));
  const auto files = std::make_shared<const storage::Attachments>(
      context.objects, storage::StorageLimit{.baseMb = context.settings.storageBaseMb}, maxBytes);
  registerNoteRoutes(router, files);
  registerChecklistFileRoutes(router, files);
}

}  // namespace vorandell::notes
