/*
 * Serves the endpoints for saved views. Input is validated through api::Fields before a row is
 * touched; a handler addressing one view then resolves it with ownView, which settles ownership,
 * so later statements can use the row id. Creating, renaming and setting the default end in
 * answerView, which reads the row again, so the answer shows what was stored. The default flag is
 * raised in one place, makeDefault, used both on creation and later.
 */
#include "views/routes.h"

#include "api/errors.h"
#include "api/validate.h"
#include "util/clock.h"
#include "util/crypto.h"
#include "views/config.h"

namespace vorandell::views {

namespace {

using nlohmann::json;

constexpr std::size_t kMaxName = 100;
// viewText reads these columns by position, 0 for public_id to 4 for config, so a change of order
// must be made in both places.
constexpr const char* kColumns = "public_id, scope, name, is_default, config";

// A view as JSON text: the stored configuration is placed in it as it was sent.
std::string viewText(store::Statement& st) {
  // Views are visible to their owner only, so the caller always owns what it reads.
  const json view = {{"publicId", st.text(0)},
                     {"scope", st.text(1)},
                     {"name", st.text(2)},
                     {"isDefault", st.boolean(3)},
                     {"isOwner", true}};
  std::string text = api::jsonText(view);
  text.pop_back();  // the closing brace
  // The configuration is spliced in without escaping, so the column must hold valid JSON;
  // readConfig checks that before the insert. The object built above has members, so the leading
  // comma is right.
  return text + ",\"config\":" + st.text(4) + "}";
}

struct OwnView {
  std::int64_t id = 0;
  std::string scope;
};

// The caller's own view; another user's view answers exactly like one that does not exist.
OwnView ownView(api::Request& r) {
  auto st = r.tenant().query("SELECT id, scope FROM saved_views WHERE tenant_id = :tenant AND public_id = ? AND owner_id = ?",
                             r.param("id"), r.user().userId);
  if (!st.step()) throw api::notFound("View not found");
  return {st.i64(0), st.text(1)};
}

api::Response answerView(api::Request& r, std::int64_t id, int status = 200) {
  // There is no owner condition here: callers pass an id they have just inserted or got from
  // ownView.
  auto st = r.tenant().query(std::string("SELECT ") + kColumns + " FROM saved_views WHERE tenant_id = :tenant AND id = ?", id);
  if (!st.step()) throw api::notFound("View not found");
  return api::Response::okJsonText(viewText(st), status);
}

// Makes `id` the owner's only default of its scope; the handler's transaction covers both writes.
void makeDefault(store::TenantScope& scope, std::int64_t owner, const std::string& viewScope, std::int64_t id) {
  // Clears the old default first. The condition is_default = 1 keeps updated_at of the other views
  // unchanged, and id <> ? spares a view that already is the default. Other scopes keep their own
  // default.
  scope.run("UPDATE saved_views SET is_default = 0, updated_at = ? WHERE tenant_id = :tenant AND owner_id = ? AND "
            "scope = ? AND is_default = 1 AND id <> ?",
            util::nowSeconds(), owner, viewScope, id);
  scope.run("UPDATE saved_views SET is_default = 1, updated_at = ? WHERE tenant_id = :tenant AND id = ?",
            util::nowSeconds(), id);
}

api::Response listViews(api::Request& r) {
  // The query parameter is wrapped in an object so that the same Fields checks serve it as serve a
  // body; a missing one becomes null.
  const json query = {{"scope", r.queryParam("scope") ? json(*r.queryParam("scope")) : json(nullptr)}};
  api::Fields f(query);
  const auto viewScope = f.requiredEnum("scope", {"reminders", "tasks"});
  f.check();
  std::string out = "[";
  for (auto st = r.tenant().query(std::string("SELECT ") + kColumns +
                                      " FROM saved_views WHERE tenant_id = :tenant AND owner_id = ? AND scope = ? ORDER BY id",
                                  r.user().userId, viewScope);
       st.step();) {
    // `out` holds just "[" before the first view, so the comma is skipped once, and a user without
    // views gets "[]".
    if (out.size() > 1) out += ",";
    out += viewText(st);
  }
  return api::Response::okJsonText(out + "]");
}

api::Response createView(api::Request& r) {
  const json& body = r.json();
  api::Fields f(body);
  f.onlyKnown({"scope", "name", "isDefault", "config"});
  const auto viewScope = f.requiredEnum("scope", {"reminders", "tasks"});
  const auto name = f.requiredText("name", {.max = kMaxName});
  const auto isDefault = f.optionalBool("isDefault").value_or(false);
  // A nullopt comes with a problem recorded on `f`. The insert dereferences `config` without a
  // test, so f.check() has to stay between the two.
  const auto config = readConfig(f, body, r.body);
  f.check();
  auto scope = r.tenant();
  const auto now = util::nowSeconds();
  const auto owner = r.user().userId;
  // The row starts with is_default 0 even when a default was asked for; makeDefault raises the
  // flag once the id is known and clears the previous one.
  scope.run("INSERT INTO saved_views (public_id, tenant_id, owner_id, scope, name, is_default, config, created_at, "
            "updated_at) VALUES (?, :tenant, ?, ?, ?, 0, ?, ?, ?)",
            util::newPublicId(), owner, viewScope, name, *config, now, now);
  // Must be read before another insert runs on this connection.
  const auto id = scope.connection().lastInsertId();
  if (isDefault) makeDefault(scope, owner, viewScope, id);
  return answerView(r, id, 201);
}

api::Response renameView(api::Request& r) {
  api::Fields f(r.json());
  f.onlyKnown({"name"});
  const auto name = f.requiredText("name", {.max = kMaxName});
  f.check();
  const auto view = ownView(r);
  r.tenant().run("UPDATE saved_views SET name = ?, updated_at = ? WHERE tenant_id = :tenant AND id = ?", name,
                 util::nowSeconds(), view.id);
  return answerView(r, view.id);
}

api::Response setDefault(api::Request& r) {
  api::Fields f(r.json());
  // The empty list means that the body may carry no members at all.
  f.onlyKnown({});
  f.check();
  const auto view = ownView(r);
  auto scope = r.tenant();
  // The scope comes from the stored row, not from the request, so the default being replaced is
  // the one of the view's own scope.
  makeDefault(scope, r.user().userId, view.scope, view.id);
  return answerView(r, view.id);
}

api::Response deleteView(api::Request& r) {
  // Throws not found before anything is deleted. When the view was the default, no other view
  // takes its place here.
  const auto view = ownView(r);
  r.tenant().run("DELETE FROM saved_views WHERE tenant_id = :tenant AND id = ?", view.id);
  return api::Response::ok(nullptr);
}

}  // namespace

// The context stays unnamed because the handlers take what they need from the request.
void registerRoutes(api::Router& router, app::Context&) {
  router.get("/views", listViews);
  router.post("/views", createView);
  router.patch("/views/{id}", renameView);
  router.post("/views/{id}/default", setDefault);
  router.del("/views/{id}", deleteView);
}

}  // namespace vorandell::views
