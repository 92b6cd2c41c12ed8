#pragma once
// A task's checklist: list, add, update (one field group at a time), reorder, delete.
#include "api/router.h"

namespace vorandell::work {

void registerChecklistRoutes(api::Router& router);

}  // namespace vorandell::work
