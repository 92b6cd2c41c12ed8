#pragma once
// Assignments of a task and their approval flow, with the history of every move.
#include "api/router.h"

namespace vorandell::work {

void registerAssignmentRoutes(api::Router& router);

}  // namespace vorandell::work
