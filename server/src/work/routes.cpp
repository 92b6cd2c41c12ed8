#include "work/routes.h"

#include "work/assignments.h"
#include "work/checklist.h"
#include "work/items.h"

namespace vorandell::work {

void registerRoutes(api::Router& router, app::Context&) {
  registerItemRoutes(router);
  registerChecklistRoutes(router);
  registerAssignmentRoutes(router);
}

}  // namespace vorandell::work
