#include "tags/routes.h"

#include <regex>

#include "api/errors.h"
#include "api/validate.h"
#include "tags/tags.h"
#include "util/case_fold.h"
#include "util/clock.h"
#include "util/crypto.h"

namespace vorandell::tags {

namespace {

using nlohmann::json;

constexpr std::size_t kMaxName = 100;

json tagJson(store::Statement& st) {
  return {{"publicId", st.text(0)}, {"name", st.text(1)}, {"color", st.isNull(2) ? json(nullptr) : json(st.text(2))}};
}

json tagById(store::TenantScope& scope, std::int64_t id) {
  auto st = scope.query("SELECT public_id, name, color FROM tags WHERE tenant_id = :tenant AND id = ?", id);
  if (!st.step()) throw api::notFound("Tag not found");
  return tagJson(st);
}

api::Response listTags(api::Request& r) {
  json out = json::array();
  for (auto st = r.tenant().query("SELECT public_id, name, color FROM tags WHERE tenant_id = :tenant ORDER BY name_key, id");
       st.step();) {
    out.push_back(tagJson(st));
  }
  return api::Response::ok(out);
}

// Names are compared ignoring letter case, so "Urgent" and "urgent" are one tag. `except` is the
// tag being renamed, which may keep its own name in another case.
void requireFreeName(store::TenantScope& scope, const std::string& name, std::optional<std::int64_t> except) {
  auto st = scope.query("SELECT 1 FROM tags WHERE tenant_id = :tenant AND name_key = ? AND id IS NOT ?",
                        util::foldCase(name), except);
  if (st.step()) throw api::conflict("TAG_NAME_TAKEN", "A tag named \"" + name + "\" already exists");
}

api::Patch<std::string> readColour(api::Fields& f) {
  static const std::regex pattern("^#[0-9a-fA-F]{6}$");
  auto color = f.patchText("color", {.max = 7, .nullable = true});
  if (color.value && !std::regex_match(*color.value, pattern)) f.problem("color", "must be a colour such as #0b6bcb");
  return color;
}

api::Response createTag(api::Request& r) {
  api::Fields f(r.json());
  f.onlyKnown({"name", "color"});
  const auto name = f.requiredText("name", {.max = kMaxName});
  const auto color = readColour(f);
  f.check();
  auto scope = r.tenant();
  requireFreeName(scope, name, std::nullopt);
  const auto now = util::nowSeconds();
  scope.run("INSERT INTO tags (public_id, tenant_id, name, name_key, color, created_at, updated_at) "
            "VALUES (?, :tenant, ?, ?, ?, ?, ?)",
            util::newPublicId(), name, util::foldCase(name), color.value, now, now);
  return api::Response::ok(tagById(scope, scope.connection().lastInsertId()), 201);
}

api::Response changeTag(api::Request& r) {
  api::Fields f(r.json());
  f.onlyKnown({"name", "color"});
  const auto name = f.patchText("name", {.max = kMaxName});
  const auto color = readColour(f);
  f.check();
  auto scope = r.tenant();
  const auto id = tagId(scope, r.param("id"));
  if (!id) throw api::notFound("Tag not found");
  if (name.value) {
    requireFreeName(scope, *name.value, id);
    scope.run("UPDATE tags SET name = ?, name_key = ? WHERE tenant_id = :tenant AND id = ?", *name.value,
              util::foldCase(*name.value), *id);
  }
  if (color.present) scope.run("UPDATE tags SET color = ? WHERE tenant_id = :tenant AND id = ?", color.value, *id);
  scope.run("UPDATE tags SET updated_at = ? WHERE tenant_id = :tenant AND id = ?", util::nowSeconds(), *id);
  return api::Response::ok(tagById(scope, *id));
}

api::Response deleteTag(api::Request& r) {
  // The store removes its links, so the tag leaves every task and reminder that carried it.
  if (r.tenant().run("DELETE FROM tags WHERE tenant_id = :tenant AND public_id = ?", r.param("id")) == 0) {
    throw api::notFound("Tag not found");
  }
  return api::Response::ok(nullptr);
}

}  // namespace

void registerRoutes(api::Router& router, app::Context&) {
  router.get("/tags", listTags);
  router.post("/tags", createTag);
  router.patch("/tags/{id}", changeTag);
  router.del("/tags/{id}", deleteTag);
}

}  // namespace vorandell::tags
