#pragma once
// What a schedule's owner may mail, decided from their rights at the moment of asking: when the
// schedule is saved and again at every run, so a demoted or deactivated owner stops mailing what
// they no longer may see.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "api/principal.h"
#include "dashboard/scope.h"
#include "store/db.h"
#include "store/tenant_scope.h"

namespace vorandell::reports {

struct Owner {
  api::Principal principal;  // roles as they are now
  std::string email;
  std::string name;
};

// The owner as they are now in `tenantId`; nullopt when deactivated, gone, or no longer allowed
// to work in that organisation.
std::optional<Owner> ownerNow(store::Connection& db, std::int64_t userId, std::int64_t tenantId);

// Addresses the user may mail reports to, lower-cased, their own first: their own address, plus,
// for those who organise work (owner, administrators, managers, super administrators), the active
// owner's and administrators' addresses. Nobody may mail outside the organisation.
std::vector<std::string> allowedRecipients(store::TenantScope& scope, const api::Principal& user, const std::string& ownEmail);

// The widest statistics scope the user may read.
dashboard::Scope widestScope(const api::Principal& user);

}  // namespace vorandell::reports
