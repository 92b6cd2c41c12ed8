#include "auth/routes.h"

namespace vorandell::auth {

void registerRoutes(api::Router&, app::Context&) {}

}  // namespace vorandell::auth
