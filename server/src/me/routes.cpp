#include "me/routes.h"

namespace vorandell::me {

void registerRoutes(api::Router&, app::Context&) {}

}  // namespace vorandell::me
