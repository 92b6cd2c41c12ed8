#include "app/startup.h"

#include "auth/accounts.h"
#include "auth/passwords.h"
#include "util/log.h"

namespace vorandell::app {

bool seedDemo(store::Connection& db, const Settings& settings) {
  if (db.query("SELECT 1 FROM tenants WHERE slug = 'demo'").step()) return false;
  const auto hash = auth::hashPassword(*settings.demoPassword, auth::hashCostFrom(settings.passwordHash));
  store::Transaction tx(db);
  const auto tenantId = auth::createTenant(db, {.name = "Demo", .slug = "demo", .timezone = "Europe/Madrid"});
  const struct {
    const char* email;
    const char* name;
    const char* role;
  } users[] = {{"owner@example.com", "Olivia Owner", "tenant_owner"},
               {"admin@example.com", "Adam Admin", "admin"},
               {"manager@example.com", "Marta Manager", "manager"},
               {"member@example.com", "Mario Member", "member"}};
  for (const auto& u : users) {
    auth::createUser(db, {.tenantId = tenantId,
                          .email = u.email,
                          .name = u.name,
                          .passwordHash = hash,
                          .roles = {u.role},
                          .isTenantOwner = std::string(u.role) == "tenant_owner",
                          .emailVerified = true});
  }
  if (settings.demoWork) {
    // The operator who records the demo's payments: a super administrator of the organisation,
    // which does not make them one of its billed seats.
    const auto ops = auth::createUser(db, {.tenantId = tenantId,
                                           .email = "ops@example.com",
                                           .name = "Oscar Ops",
                                           .passwordHash = hash,
                                           .roles = {"admin"},
                                           .emailVerified = true});
    db.run("UPDATE users SET is_super_admin = 1 WHERE id = ?", ops);
    // The member's notification settings show real values: a night-time quiet window (left off, so
    // the demo's own alerts still show at any hour) and a morning digest.
    db.run("UPDATE users SET preferences_json = ? WHERE email = 'member@example.com'",
           R"({"dnd":{"enabled":false,"allowCritical":true,"windows":[{"start":"22:00","end":"07:00"}]},)"
           R"("digestEnabled":true,"digestHour":8})");
  }
  tx.commit();
  util::logLine(std::string("demo: seeded organisation \"Demo\" with owner@, admin@, manager@ and member@example.com") +
                (settings.demoWork ? ", and the super administrator ops@example.com" : ""));
  return true;
}

}  // namespace vorandell::app
