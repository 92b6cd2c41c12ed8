/*
 * Serves the HTTP routes for spaces, teams, team membership and the user directory of one
 * organisation. A write handler checks the role first; if it takes a body, it reads it through
 * api::Fields and calls check() before anything is written. SQL then runs through the request's
 * tenant scope, and an unknown space or team ends in notFound. Create and change share one
 * handler, which reads the row back by internal id to build its answer.
 */
#include "org/routes.h"

#include <regex>

#include "api/errors.h"
#include "api/validate.h"
#include "org/members.h"
#include "util/clock.h"
#include "util/crypto.h"

namespace vorandell::org {

namespace {

using nlohmann::json;

json nullable(const std::optional<std::string>& v) { return v ? json(*v) : json(nullptr); }

// Spaces and teams are organised by the administration-area roles.
void requireOrganiser(const api::Request& r) { r.requireAnyRole({"tenant_owner", "admin", "manager"}); }

// Anyone who works here may start a space or a team (the work screens offer it to all); changing,
// deleting and membership stay with those who organise the work.
void requireCreator(const api::Request& r) { r.requireAnyRole({"tenant_owner", "admin", "manager", "member"}); }

// A deleted space or team must not stay where people reopen their work: the working context
// their screens restore and the filters of their saved views drop it. `field` is "groupId" or
// "teamId", never outside input.
void forgetEverywhere(store::TenantScope& scope, const char* field, const std::string& publicId) {
  // With `field` "groupId" the paths become $.activeContext.groupId and $.filters.groupId. They
  // are concatenated into the SQL, while the public id is bound.
  const std::string context = std::string("$.activeContext.") + field;
  const std::string filter = std::string("$.filters.") + field;
  // json_set keeps the key with a JSON null, whereas the saved views below lose the key
  // altogether. json_extract raises an error on malformed text, which is why json_valid stands
  // beside it. Only rows that point at this very id are rewritten.
  scope.run("UPDATE users SET preferences_json = json_set(preferences_json, '" + context + "', NULL) "
            "WHERE tenant_id = :tenant AND json_valid(preferences_json) AND json_extract(preferences_json, '" + context + "') = ?",
            publicId);
  scope.run("UPDATE saved_views SET config = json_remove(config, '" + filter + "') "
            "WHERE tenant_id = :tenant AND json_valid(config) AND json_extract(config, '" + filter + "') = ?",
            publicId);
}

bool isColour(const std::string& s) {
  // Three or six hex digits after the #: "#0b6" and "#0b6bcb" match, "0b6bcb" and "#0b6b" do not.
  static const std::regex pattern(R"(^#(?:[0-9a-fA-F]{3}|[0-9a-fA-F]{6})$)");
  return std::regex_match(s, pattern);
}

// The fields spaces and teams share. On create `name` is required; on change every field is optional.
struct CommonFields {
  // `present` tells whether the body carried the field, `value` what it carried. A present field
  // without a value is written as NULL; an absent one leaves the column alone.
  api::Patch<std::string> name, description, color;
};

CommonFields readCommon(api::Fields& f, bool creating) {
  CommonFields c;
  if (creating) {
    c.name.value = f.requiredText("name", {.max = 120});
    c.name.present = true;
  } else {
    c.name = f.patchText("name", {.max = 120});
  }
  // A blank description is stored as no description.
  c.description = f.patchText("description", {.min = 0, .max = 500, .nullable = true, .multiLine = true});
  // Resetting only the value keeps `present` as it was, so sending "" on a change clears a stored
  // description instead of being ignored.
  if (c.description.value && c.description.value->empty()) c.description.value.reset();
  // Seven characters is the longest form isColour accepts. A problem is only recorded here; the
  // caller's f.check() acts on it together with those of the other fields.
  c.color = f.patchText("color", {.max = 7, .nullable = true});
  if (c.color.value && !isColour(*c.color.value)) f.problem("color", "must be a colour such as #0b6bcb");
  return c;
}

// Writes the shared fields a change carries. `table` is one of this file's own table names, never input.
void updateCommon(store::TenantScope& scope, const std::string& table, const CommonFields& common, std::int64_t id) {
  // Runs one UPDATE per field carried. The column name is concatenated into the SQL, so it must
  // remain a literal from the calls below.
  const auto set = [&](const char* column, const api::Patch<std::string>& field) {
    if (field.present) {
      scope.run("UPDATE " + table + " SET " + column + " = ? WHERE tenant_id = :tenant AND id = ?", field.value, id);
    }
  };
  set("name", common.name);
  set("description", common.description);
  set("color", common.color);
}

// --- spaces -----------------------------------------------------------------------------------

constexpr const char* kSpaceColumns = "public_id, name, description, color, default_view_type";

// Reads by column position, so the order has to follow kSpaceColumns: 0 is public_id, 4 is
// default_view_type.
json spaceJson(store::Statement& st) {
  return {{"publicId", st.text(0)},
          {"name", st.text(1)},
          {"description", nullable(st.optText(2))},
          {"color", nullable(st.optText(3))},
          {"defaultViewType", st.text(4)}};
}

json spaceById(store::TenantScope& scope, std::int64_t id) {
  auto st = scope.query(std::string("SELECT ") + kSpaceColumns + " FROM spaces WHERE tenant_id = :tenant AND id = ?", id);
  if (!st.step()) throw api::notFound("Space not found");
  return spaceJson(st);
}

api::Response listSpaces(api::Request& r) {
  json out = json::array();
  for (auto st = r.tenant().query(std::string("SELECT ") + kSpaceColumns +
                                  " FROM spaces WHERE tenant_id = :tenant ORDER BY name COLLATE NOCASE, id");
       st.step();) {
    out.push_back(spaceJson(st));
  }
  return api::Response::ok(out);
}

api::Response saveSpace(api::Request& r, bool creating) {
  creating ? requireCreator(r) : requireOrganiser(r);
  api::Fields f(r.json());
  f.onlyKnown({"name", "description", "color", "defaultViewType"});
  const auto common = readCommon(f, creating);
  const auto viewType = f.optionalEnum("defaultViewType", {"list", "board"});
  f.check();
  auto scope = r.tenant();
  const auto now = util::nowSeconds();
  std::int64_t id = 0;
  if (creating) {
    scope.run("INSERT INTO spaces (public_id, tenant_id, name, description, color, default_view_type, created_at, "
              "updated_at) VALUES (?, :tenant, ?, ?, ?, ?, ?, ?)",
              util::newPublicId(), *common.name.value, common.description.value, common.color.value,
              viewType.value_or("list"), now, now);
    // This is the id of the latest insert on the connection, so it has to be read before another
    // insert runs there.
    id = scope.connection().lastInsertId();
  } else {
    // The lookup stays within the tenant, so another organisation's space is answered like one
    // that does not exist.
    const auto found = spaceId(scope, r.param("id"));
    if (!found) throw api::notFound("Space not found");
    id = *found;
    updateCommon(scope, "spaces", common, id);
    if (viewType) scope.run("UPDATE spaces SET default_view_type = ? WHERE tenant_id = :tenant AND id = ?", *viewType, id);
    // Runs even when the body carried no field, so every accepted change moves updated_at.
    scope.run("UPDATE spaces SET updated_at = ? WHERE tenant_id = :tenant AND id = ?", now, id);
  }
  return api::Response::ok(spaceById(scope, id), creating ? 201 : 200);
}

api::Response deleteSpace(api::Request& r) {
  requireOrganiser(r);
  // Its reminders and tasks stay, without a space (the reference is cleared by the store).
  auto scope = r.tenant();
  // The count of deleted rows doubles as the existence check: zero means that no space of this
  // tenant has the id, and stored references are then left untouched.
  if (scope.run("DELETE FROM spaces WHERE tenant_id = :tenant AND public_id = ?", r.param("id")) == 0) {
    throw api::notFound("Space not found");
  }
  forgetEverywhere(scope, "groupId", r.param("id"));
  return api::Response::ok(nullptr);
}

// --- teams ------------------------------------------------------------------------------------

std::string teamSelect() {
  // The inner select sorts the active members and the outer one gathers them into a JSON array, []
  // for a team without any. json(m) makes sure each summary goes in as an object and not as a
  // quoted string, and json('true') gives a real boolean. The text ends in the tenant condition,
  // so callers can append " AND ..." or " ORDER BY ...".
  return "SELECT t.public_id, t.name, t.description, t.color, "
         "(SELECT json_group_array(json(m)) FROM (SELECT json_set(" + memberSummarySql("u") + ", '$.isOnline', " +
         "json(CASE WHEN " + presenceSql("u") + " THEN 'true' ELSE 'false' END)) AS m "
         "FROM team_members tm JOIN users u ON u.id = tm.user_id "
         "WHERE tm.team_id = t.id AND u.status = 1 ORDER BY u.name COLLATE NOCASE, u.id)) "
         "FROM teams t WHERE t.tenant_id = :tenant";
}

// Positions follow the select list in teamSelect. memberCount is the length of the array read
// here, so deactivated users are not counted either.
json teamJson(store::Statement& st) {
  json members = parseJsonArray(st.text(4));
  return {{"publicId", st.text(0)},
          {"name", st.text(1)},
          {"description", nullable(st.optText(2))},
          {"color", nullable(st.optText(3))},
          {"members", members},
          {"memberCount", members.size()}};
}

store::Statement teamQuery(store::TenantScope& scope, const std::string& where, std::optional<std::int64_t> id,
                           int accessTokenTtl) {
  // `where` must contain one ? exactly when `id` is given: teamById passes " AND t.id = ?" with an
  // id, listTeams only an ORDER BY with nullopt.
  auto st = id ? scope.query(teamSelect() + where, *id) : scope.query(teamSelect() + where);
  // Bound by name, and before the caller takes the first step. Left unbound it would be NULL, the
  // comparison in presenceSql would not hold and everyone would show as offline.
  st.bindValue(st.namedIndex(":onlineSince"), onlineSince(accessTokenTtl));
  return st;
}

json teamById(store::TenantScope& scope, std::int64_t id, int accessTokenTtl) {
  auto st = teamQuery(scope, " AND t.id = ?", id, accessTokenTtl);
  if (!st.step()) throw api::notFound("Team not found");
  return teamJson(st);
}

api::Response listTeams(api::Request& r, int accessTokenTtl) {
  auto scope = r.tenant();
  json out = json::array();
  for (auto st = teamQuery(scope, " ORDER BY t.name COLLATE NOCASE, t.id", std::nullopt, accessTokenTtl); st.step();) {
    out.push_back(teamJson(st));
  }
  return api::Response::ok(out);
}

api::Response saveTeam(api::Request& r, bool creating, int accessTokenTtl) {
  creating ? requireCreator(r) : requireOrganiser(r);
  api::Fields f(r.json());
  f.onlyKnown({"name", "description", "color"});
  const auto common = readCommon(f, creating);
  f.check();
  auto scope = r.tenant();
  const auto now = util::nowSeconds();
  std::int64_t id = 0;
  if (creating) {
    scope.run("INSERT INTO teams (public_id, tenant_id, name, description, color, created_at, updated_at) "
              "VALUES (?, :tenant, ?, ?, ?, ?, ?)",
              util::newPublicId(), *common.name.value, common.description.value, common.color.value, now, now);
    id = scope.connection().lastInsertId();
  } else {
    const auto found = teamId(scope, r.param("id"));
    if (!found) throw api::notFound("Team not found");
    id = *found;
    updateCommon(scope, "teams", common, id);
    scope.run("UPDATE teams SET updated_at = ? WHERE tenant_id = :tenant AND id = ?", now, id);
  }
  return api::Response::ok(teamById(scope, id, accessTokenTtl), creating ? 201 : 200);
}

api::Response deleteTeam(api::Request& r) {
  requireOrganiser(r);
  auto scope = r.tenant();
  if (scope.run("DELETE FROM teams WHERE tenant_id = :tenant AND public_id = ?", r.param("id")) == 0) {
    throw api::notFound("Team not found");
  }
  forgetEverywhere(scope, "teamId", r.param("id"));
  return api::Response::ok(nullptr);
}

api::Response addTeamMember(api::Request& r) {
  requireOrganiser(r);
  api::Fields f(r.json());
  f.onlyKnown({"userId"});
  const auto userPublicId = f.requiredText("userId", {.max = 64});
  f.check();
  auto scope = r.tenant();
  const auto team = teamId(scope, r.param("id"));
  if (!team) throw api::notFound("Team not found");
  // The team comes from the path, so an unknown one is a 404. The user comes from the body, so an
  // unknown or deactivated one is reported as a problem of the userId field.
  const auto user = activeMemberId(scope, userPublicId);
  if (!user) {
    f.problem("userId", "is not an active member of this organisation");
    // check() has to leave the handler here, since the insert below dereferences `user`.
    f.check();
  }
  // Adding someone who is already a member changes nothing.
  scope.run("INSERT OR IGNORE INTO team_members (team_id, user_id, added_at) "
            "SELECT t.id, ?, ? FROM teams t WHERE t.tenant_id = :tenant AND t.id = ?",
            *user, util::nowSeconds(), *team);
  return api::Response::ok(nullptr);
}

api::Response removeTeamMember(api::Request& r) {
  requireOrganiser(r);
  auto scope = r.tenant();
  // This lookup confines the team to the tenant, and the subselect below does the same for the
  // user. It has no status condition, so a deactivated user can be removed although addTeamMember
  // accepts active ones only.
  const auto team = teamId(scope, r.param("id"));
  if (!team) throw api::notFound("Team not found");
  const int removed = scope.run(
      "DELETE FROM team_members WHERE team_id = ? AND user_id = "
      "(SELECT id FROM users WHERE tenant_id = :tenant AND public_id = ?)",
      *team, r.param("userId"));
  // Zero covers both an unknown user and a known one outside the team; the answer does not tell
  // them apart.
  if (removed == 0) throw api::notFound("This user is not a member of the team");
  return api::Response::ok(nullptr);
}

// --- directory --------------------------------------------------------------------------------

// Every active user of the organisation may be picked; deactivated users are left out.
api::Response directory(api::Request& r, int accessTokenTtl) {
  auto scope = r.tenant();
  auto st = scope.query("SELECT u.public_id, u.name, u.email, u.avatar_url, " + presenceSql("u") +
                        " FROM users u WHERE u.tenant_id = :tenant AND u.status = 1 ORDER BY u.name COLLATE NOCASE, u.id");
  // One cutoff serves the whole list, so all users are judged against the same moment.
  st.bindValue(st.namedIndex(":onlineSince"), onlineSince(accessTokenTtl));
  json out = json::array();
  while (st.step()) {
    out.push_back({{"publicId", st.text(0)},
                   {"name", st.text(1)},
                   {"email", st.text(2)},
                   {"avatarUrl", nullable(st.optText(3))},
                   {"isOnline", st.boolean(4)}});
  }
  return api::Response::ok(out);
}

}  // namespace

void registerRoutes(api::Router& router, app::Context& context) {
  // Copied here and captured by value, so the handlers keep no reference to `context` and go on
  // using the value read at registration.
  const int ttl = context.settings.accessTokenTtl;
  router.get("/groups", listSpaces);
  router.post("/groups", [](api::Request& r) { return saveSpace(r, true); });
  router.patch("/groups/{id}", [](api::Request& r) { return saveSpace(r, false); });
  router.del("/groups/{id}", deleteSpace);

  router.get("/teams", [ttl](api::Request& r) { return listTeams(r, ttl); });
  router.post("/teams", [ttl](api::Request& r) { return saveTeam(r, true, ttl); });
  router.patch("/teams/{id}", [ttl](api::Request& r) { return saveTeam(r, false, ttl); });
  router.del("/teams/{id}", deleteTeam);
  router.post("/teams/{id}/members", addTeamMember);
  router.del("/teams/{id}/members/{userId}", removeTeamMember);

  router.get("/users/directory", [ttl](api::Request& r) { return directory(r, ttl); });
}

}  // namespace vorandell::org
