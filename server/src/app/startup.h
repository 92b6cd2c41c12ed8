#pragma once
#include "app/settings.h"
#include "store/db.h"

namespace vorandell::app {

// Seeds the organisation "Demo" (slug demo) and its four users on first start and says whether it
// did; later starts leave it as it is.
bool seedDemo(store::Connection& db, const Settings& settings);

}  // namespace vorandell::app
