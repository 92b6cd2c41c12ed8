#pragma once
// Whose work the statistics count: the caller's own, their teams', or the whole organisation's.
#include <optional>
#include <string>
#include <string_view>

#include "api/principal.h"

namespace vorandell::dashboard {

enum class Scope { Personal, Team, Global };

// "personal", "team", "global"; nullopt for any other name.
std::optional<Scope> scopeNamed(std::string_view name);

// Personal is everyone's; team is for those who organise work (owner, administrators, managers);
// global for the owner and administrators. A super administrator may read every scope.
bool mayRead(const api::Principal& user, Scope scope);

// SQL condition over the work item aliased `w`, for the user bound to `:viewer`.
//  personal: the items the user takes part in (their "mine" lists);
//  team: items of one of the user's teams, or assigned to a member of one;
//  global: every item of the organisation.
std::string itemCondition(Scope scope);
// The same over a completion aliased `c` (joined to its item `w`). For teams the completion's own
// team and assignee count, those at the moment of completion.
std::string completionCondition(Scope scope);
// SQL condition over the `users` row aliased `u`: the members the scope reports on (the user
// themselves, the members of their teams, or every active member of the organisation).
std::string memberCondition(Scope scope);

}  // namespace vorandell::dashboard
