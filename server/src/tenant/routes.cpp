#include "tenant/routes.h"

#include "api/errors.h"
#include "api/validate.h"
#include "me/preferences.h"
#include "storage/picture_address.h"

namespace vorandell::tenant {

namespace {

using nlohmann::json;

json nullable(const std::optional<std::string>& v) { return v ? json(*v) : json(nullptr); }

json defaultSettings() {
  json week = json::object();
  for (int day = 1; day <= 7; ++day) {
    const bool workday = day <= 5;
    week[std::to_string(day)] = {{"enabled", workday}, {"start", workday ? "08:00" : "09:00"}, {"end", workday ? "17:00" : "13:00"}};
  }
  return {{"weekStartsOn", 1}, {"weeklySchedule", week}};
}

// Defaults with the stored values laid over them, day by day and field by field.
json mergeSettings(json base, const json& change) {
  if (!change.is_object()) return base;
  if (change.contains("weekStartsOn")) base["weekStartsOn"] = change["weekStartsOn"];
  if (change.contains("weeklySchedule") && change["weeklySchedule"].is_object()) {
    for (const auto& day : change["weeklySchedule"].items()) {
      for (const auto& field : day.value().items()) base["weeklySchedule"][day.key()][field.key()] = field.value();
    }
  }
  return base;
}

json storedSettings(api::Request& r) {
  auto st = r.tenant().query("SELECT settings_json FROM tenants WHERE id = :tenant");
  if (!st.step()) throw api::notFound();
  return mergeSettings(defaultSettings(), json::parse(st.text(0), nullptr, false));
}

json tenantInfo(api::Request& r, const std::string& mailDomain) {
  auto scope = r.tenant();
  auto st = scope.query("SELECT name, slug, logo_url, timezone, language, language_configured, public_id "
                        "FROM tenants WHERE id = :tenant");
  if (!st.step()) throw api::notFound();
  auto owner = scope.query("SELECT preferences_json FROM users WHERE tenant_id = :tenant AND is_tenant_owner = 1 "
                           "ORDER BY id LIMIT 1");
  json ownerLanguage = nullptr;
  if (owner.step()) ownerLanguage = me::effectivePreferences(json::parse(owner.text(0), nullptr, false))["language"];
  return {{"publicId", st.text(6)},
          {"name", st.text(0)},
          {"slug", st.text(1)},
          {"inboundEmail", st.text(1) + "@" + mailDomain},
          {"logoUrl", nullable(st.optText(2))},
          {"timezone", nullable(st.optText(3))},
          {"language", st.text(4)},
          {"languageConfigured", st.boolean(5)},
          {"ownerLanguage", ownerLanguage}};
}

void requireEditor(const api::Request& r) { r.requireAnyRole({"tenant_owner", "admin"}); }

api::Response changeInfo(api::Request& r, const std::string& mailDomain, const storage::ObjectStore& objects) {
  requireEditor(r);
  api::Fields f(r.json());
  f.onlyKnown({"name", "language", "timezone", "logoUrl"});
  const auto name = f.patchText("name", {.max = 120});
  const auto language = f.optionalEnum("language", {"es", "en"});
  const auto timezone = f.patchText("timezone", {.max = 64, .format = api::Format::TimeZone, .nullable = true});
  const auto logo = f.patchText("logoUrl", {.max = 400000, .format = api::Format::Url, .nullable = true});
  f.check();
  if (logo.value) storage::checkPictureAddress(objects, r.db(), r.user().tenantId, "logoUrl", *logo.value);
  auto scope = r.tenant();
  if (name.present) scope.run("UPDATE tenants SET name = ? WHERE id = :tenant", name.value);
  if (language) scope.run("UPDATE tenants SET language = ?, language_configured = 1 WHERE id = :tenant", *language);
  if (timezone.present) scope.run("UPDATE tenants SET timezone = ? WHERE id = :tenant", timezone.value);
  if (logo.present) scope.run("UPDATE tenants SET logo_url = ? WHERE id = :tenant", logo.value);
  return api::Response::ok(tenantInfo(r, mailDomain));
}

// Only the days and fields being changed are sent.
void checkWeek(api::Fields& f, const json& week) {
  if (!week.is_object()) {
    f.problem("weeklySchedule", "must be an object of days 1 to 7");
    return;
  }
  for (const auto& day : week.items()) {
    const std::string at = "weeklySchedule." + day.key();
    if (day.key().size() != 1 || day.key()[0] < '1' || day.key()[0] > '7') {
      f.problem(at, "is not a day (1 = Monday … 7 = Sunday)");
      continue;
    }
    if (!day.value().is_object()) {
      f.problem(at, "must be an object");
      continue;
    }
    for (const auto& field : day.value().items()) {
      const json& v = field.value();
      if (field.key() == "enabled") {
        if (!v.is_boolean()) f.problem(at + ".enabled", "must be true or false");
      } else if (field.key() == "start" || field.key() == "end") {
        if (!v.is_string() || !api::isHourMinute(v.get<std::string>())) f.problem(at + "." + field.key(), "must be a time as HH:mm");
      } else {
        f.problem(at + "." + field.key(), "is not a known field");
      }
    }
  }
}

api::Response changeSettings(api::Request& r) {
  requireEditor(r);
  const json& change = r.json();
  api::Fields f(change);
  f.onlyKnown({"weekStartsOn", "weeklySchedule"});
  f.optionalInt("weekStartsOn", 0, 1);
  if (change.contains("weeklySchedule")) checkWeek(f, change["weeklySchedule"]);
  f.check();
  // An end at or before the start is a shift that ends the next day (a night shift), and a day's
  // hours are moved one field at a time: only the format is checked.
  json next = mergeSettings(storedSettings(r), change);
  r.tenant().run("UPDATE tenants SET settings_json = ? WHERE id = :tenant", next.dump());
  return api::Response::ok(next);
}

}  // namespace

void registerRoutes(api::Router& router, app::Context& context) {
  const std::string& mailDomain = context.settings.mailDomain;
  router.get("/tenant", [&mailDomain](api::Request& r) { return api::Response::ok(tenantInfo(r, mailDomain)); });
  const storage::ObjectStore& objects = context.objects;
  router.patch("/tenant", [&mailDomain, &objects](api::Request& r) { return changeInfo(r, mailDomain, objects); });
  router.get("/tenant/settings", [](api::Request& r) { return api::Response::ok(storedSettings(r)); });
  router.patch("/tenant/settings", changeSettings);
}

}  // namespace vorandell::tenant
