#pragma once
// Super administrators are named by e-mail address in the settings (--super-admins); the list is
// applied to existing accounts at start and to an account created at sign-up. Nothing else makes
// a super administrator, and an address dropped from the list keeps what it had (revoking is a
// deliberate act, not a side effect of a restart with other settings).
#include <string>
#include <vector>

#include "store/db.h"

namespace vorandell::auth {

bool isListedSuperAdmin(const std::vector<std::string>& listed, const std::string& email);
// Marks the listed addresses that have accounts; answers how many were newly marked.
int applySuperAdmins(store::Connection& db, const std::vector<std::string>& listed);

}  // namespace vorandell::auth
