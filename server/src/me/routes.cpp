/*
 * Answers the /me requests: reading the caller's profile, changing some of its fields, and
 * changing preferences. The row is the one of the user in the request, not one named in the body.
 * Both changes check the fields before the first write and answer with the state after it.
 */
#include "me/routes.h"

#include "api/validate.h"
#include "me/preferences.h"
#include "me/profile.h"
#include "storage/picture_address.h"
#include "util/clock.h"

namespace vorandell::me {

namespace {

using nlohmann::json;

api::Response readProfile(api::Request& r) { return api::Response::ok(profileOf(r.db(), r.user().userId)); }

api::Response changeProfile(api::Request& r, const storage::ObjectStore& objects) {
  api::Fields f(r.json());
  f.onlyKnown({"name", "phone", "locale", "avatarUrl", "timezone"});
  const auto name = f.patchText("name", {.max = 120});
  const auto phone = f.patchText("phone", {.max = 16, .format = api::Format::Phone, .nullable = true});
  const auto locale = f.patchText("locale", {.nullable = true});
  if (locale.value && *locale.value != "es" && *locale.value != "en" && *locale.value != "pt") {
    f.problem("locale", "must be one of: es, en, pt, or null");
  }
  // An inline picture is the client's fallback when storage is unreachable; it is kept small.
  const auto avatar = f.patchText("avatarUrl", {.max = 400000, .format = api::Format::Url, .nullable = true});
  const auto timezone = f.patchText("timezone", {.max = 64, .format = api::Format::TimeZone, .nullable = true});
  f.check();

  const auto userId = r.user().userId;
  auto& db = r.db();
  // Runs once the field checks have passed and before the first UPDATE, so a refused address
  // leaves the row as it was.
  if (avatar.value) storage::checkPictureAddress(objects, db, r.user().tenantId, "avatarUrl", *avatar.value);
  // A field missing from the body keeps its column; one sent as null is present without a value
  // and writes NULL. The column name is spliced into the SQL, so it must stay a literal as in the
  // calls below.
  const auto set = [&](const char* column, const api::Patch<std::string>& field) {
    if (field.present) {
      db.run(std::string("UPDATE users SET ") + column + " = ? WHERE id = ?", field.value, userId);
    }
  };
  set("name", name);
  set("phone", phone);
  set("locale", locale);
  set("avatar_url", avatar);
  set("timezone_override", timezone);
  db.run("UPDATE users SET updated_at = ? WHERE id = ?", util::nowSeconds(), userId);
  return api::Response::ok(profileOf(db, userId));
}

api::Response changePreferences(api::Request& r) {
  const json& change = r.json();
  api::Fields f(change);
  checkPreferenceChange(f, change);
  f.check();
  auto& db = r.db();
  const auto userId = r.user().userId;
  auto st = db.query("SELECT preferences_json FROM users WHERE id = ?", userId);
  st.step();
  json stored = json::parse(st.text(0), nullptr, false);
  // Malformed text parses to a discarded value here, and setting a key on that would throw, so the
  // change starts from an empty object instead.
  if (!stored.is_object()) stored = json::object();
  // Replaces whole top-level values: stored {a:1, b:2} with change {b:3} becomes {a:1, b:3}, and a
  // nested object is swapped, not merged.
  for (const auto& item : change.items()) stored[item.key()] = item.value();
  db.run("UPDATE users SET preferences_json = ?, updated_at = ? WHERE id = ?", stored.dump(), util::nowSeconds(), userId);
  return api::Response::ok(effectivePreferences(stored));
}

}  // namespace

void registerRoutes(api::Router& router, app::Context& context) {
  // The PATCH handler keeps this reference, so the object store must outlive the router.
  const storage::ObjectStore& objects = context.objects;
  router.get("/me", readProfile);
  router.patch("/me", [&objects](api::Request& r) { return changeProfile(r, objects); });
  router.put("/me/preferences", changePreferences);
}

}  // namespace vorandell::me
