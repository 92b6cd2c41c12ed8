#pragma once
// What every resource gets at registration: settings, the store, keys and shared services.
#include "app/secrets.h"
#include "app/settings.h"
#include "mail/outbox.h"
#include "store/db.h"

namespace vorandell::storage {
class ObjectStore;
}

namespace vorandell::app {

struct Context {
  const Settings& settings;
  store::Database& database;
  const Secrets& secrets;
  mail::Outbox& outbox;
  storage::ObjectStore& objects;
};

}  // namespace vorandell::app
