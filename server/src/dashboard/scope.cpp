/*
 * Maps a scope name to its enum value, decides which roles may read it, and supplies the SQL
 * conditions that limit items, completions and members to it. The conditions are fragments to
 * append to a WHERE clause: the enclosing query must provide the aliases, and bind :viewer where
 * the fragment names it.
 */
#include "dashboard/scope.h"

#include "work/access.h"

namespace vorandell::dashboard {

namespace {

constexpr const char* kViewersTeams = "(SELECT team_id FROM team_members WHERE user_id = :viewer)";
// The self-join also yields the viewer, who is a mate in each of their own teams. Someone sharing
// two teams appears twice, which IN does not mind.
constexpr const char* kTeamMates =
    "(SELECT mate.user_id FROM team_members mine JOIN team_members mate ON mate.team_id = mine.team_id "
    "WHERE mine.user_id = :viewer)";

std::string teamCondition(const char* alias) {
  const std::string a = alias;
  return "(" + a + ".team_id IN " + kViewersTeams + " OR " + a + ".assignee_id IN " + kTeamMates + ")";
}

}  // namespace

std::optional<Scope> scopeNamed(std::string_view name) {
  if (name == "personal") return Scope::Personal;
  if (name == "team") return Scope::Team;
  if (name == "global") return Scope::Global;
  return std::nullopt;
}

bool mayRead(const api::Principal& user, Scope scope) {
  switch (scope) {
    case Scope::Personal: return true;
    case Scope::Team: return user.hasAnyRole({"tenant_owner", "admin", "manager"});
    case Scope::Global: return user.hasAnyRole({"tenant_owner", "admin"});
  }
  // A value outside the enum is refused here, and the conditions below answer "0" for it, matching
  // no row.
  return false;
}

std::string itemCondition(Scope scope) {
  switch (scope) {
    case Scope::Personal: return work::kTakesPartSql;
    case Scope::Team: return teamCondition("w");
    case Scope::Global: return "1";
  }
  return "0";
}

std::string completionCondition(Scope scope) {
  switch (scope) {
    case Scope::Personal: return work::kTakesPartSql;
    case Scope::Team: return teamCondition("c");
    case Scope::Global: return "1";
  }
  return "0";
}

std::string memberCondition(Scope scope) {
  switch (scope) {
    case Scope::Personal: return "u.id = :viewer";
    // Only active members are listed here, whereas the personal scope always lists the viewer.
    case Scope::Team: return std::string("u.status = 1 AND u.id IN ") + kTeamMates;
    case Scope::Global: return "u.status = 1";
  }
  return "0";
}

}  // namespace vorandell::dashboard
