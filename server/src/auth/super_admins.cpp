/*
 * Matches account addresses against the configured list, normalising with normaliseEmail so that
 * both functions compare the same form.
 */
#include "auth/super_admins.h"

#include <algorithm>

#include "auth/accounts.h"
#include "util/log.h"

namespace vorandell::auth {

bool isListedSuperAdmin(const std::vector<std::string>& listed, const std::string& email) {
  const auto wanted = normaliseEmail(email);
  return std::any_of(listed.begin(), listed.end(), [&](const std::string& e) { return normaliseEmail(e) == wanted; });
}

int applySuperAdmins(store::Connection& db, const std::vector<std::string>& listed) {
  int marked = 0;
  for (const auto& email : listed) {
    // Accounts already marked are not matched, so a repeated address counts once and a restart
    // with an unchanged list logs nothing.
    marked += db.run("UPDATE users SET is_super_admin = 1 WHERE email = ? AND is_super_admin = 0", normaliseEmail(email));
  }
  if (marked > 0) util::logLine("super administrators: " + std::to_string(marked) + " account(s) marked from --super-admins");
  return marked;
}

}  // namespace vorandell::auth
