#include "tenant/routes.h"

namespace vorandell::tenant {

void registerRoutes(api::Router&, app::Context&) {}

}  // namespace vorandell::tenant
