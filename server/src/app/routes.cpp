#include "app/routes.h"

#include "auth/authenticator.h"
#include "auth/routes.h"
#include "billing/routes.h"
#include "dashboard/routes.h"
#include "inbox/routes.h"
#include "mail/routes.h"
#include "me/routes.h"
#include "notes/routes.h"
#include "notify/routes.h"
#include "org/routes.h"
#include "reports/routes.h"
#include "storage/routes.h"
#include "tags/routes.h"
#include "tenant/routes.h"
#include "testclock/routes.h"
#include "users/routes.h"
#include "views/routes.h"
#include "work/routes.h"

namespace vorandell::app {

void registerRoutes(api::Router& router, Context& context) {
  router.setAuthenticator(auth::makeAuthenticator(context));
  auth::registerRoutes(router, context);
  me::registerRoutes(router, context);
  tenant::registerRoutes(router, context);
  storage::registerRoutes(router, context);
  org::registerRoutes(router, context);
  users::registerRoutes(router, context);
  mail::registerRoutes(router, context);
  work::registerRoutes(router, context);
  tags::registerRoutes(router, context);
  views::registerRoutes(router, context);
  notify::registerRoutes(router, context);
  inbox::registerRoutes(router, context);
  notes::registerRoutes(router, context);
  dashboard::registerRoutes(router, context);
  reports::registerRoutes(router, context);
  billing::registerRoutes(router, context);
  if (context.settings.testClock) testclock::registerRoutes(router);
}

}  // namespace vorandell::app
