// GET/PATCH /me, PUT /me/preferences, GET/PATCH /tenant and /tenant/settings.
#include <gtest/gtest.h>

#include "support/accounts.h"

using namespace vorandell::testing;

TEST(Profile, HasEveryFieldTheClientReadsWithPreferenceDefaults) {
  Service service;
  Client client(service.baseUrl());
  signUpAndSignIn(service, client, "ana@example.com", "Acme");
  const auto me = client.get("/api/v1/me").json()["data"];
  for (const char* field : {"publicId", "name", "email", "phone", "locale", "avatarUrl", "roles", "isSuperAdmin",
                            "isTenantOwner", "mfaEnabled", "timezone", "timezoneOverride", "tenantTimezone", "preferences"}) {
    EXPECT_TRUE(me.contains(field)) << field;
  }
  const auto prefs = me["preferences"];
  EXPECT_EQ(prefs["language"], "es");
  EXPECT_EQ(prefs["timeFormat"], "auto");
  EXPECT_EQ(prefs["digestHour"], 7);
  EXPECT_EQ(prefs["notificationSounds"]["volume"], 0.7);
  EXPECT_TRUE(prefs["dnd"]["allowCritical"]);
  EXPECT_TRUE(prefs["activeContext"].is_null());
}

TEST(Profile, PatchChangesOnlyTheGivenFieldsAndTimezoneIsTheOverride) {
  Service service;
  Client client(service.baseUrl());
  signUpAndSignIn(service, client, "ana@example.com", "Acme");
  client.patch("/api/v1/tenant", {{"timezone", "America/Bogota"}});
  const auto r = client.patch("/api/v1/me", {{"name", "  Ana María "}, {"phone", "+34600111222"}, {"locale", "en"},
                                             {"timezone", "Europe/Madrid"}});
  ASSERT_EQ(r.status, 200) << r.body;
  auto me = r.json()["data"];
  EXPECT_EQ(me["name"], "Ana María");
  EXPECT_EQ(me["phone"], "+34600111222");
  EXPECT_EQ(me["locale"], "en");
  EXPECT_EQ(me["timezoneOverride"], "Europe/Madrid");
  EXPECT_EQ(me["timezone"], "Europe/Madrid");
  EXPECT_EQ(me["tenantTimezone"], "America/Bogota");

  me = client.patch("/api/v1/me", {{"phone", nullptr}, {"timezone", nullptr}, {"locale", nullptr}}).json()["data"];
  EXPECT_TRUE(me["phone"].is_null());
  EXPECT_TRUE(me["locale"].is_null());
  EXPECT_TRUE(me["timezoneOverride"].is_null());
  EXPECT_EQ(me["timezone"], "America/Bogota");  // follows the organisation again
  EXPECT_EQ(me["name"], "Ana María");
}

TEST(Profile, BadProfileFieldsAre400AndChangeNothing) {
  Service service;
  Client client(service.baseUrl());
  signUpAndSignIn(service, client, "ana@example.com", "Acme");
  const std::vector<std::pair<Json, std::string>> cases = {
      {{{"name", ""}}, "name"},
      {{{"name", nullptr}}, "name"},
      {{{"phone", "600111222"}}, "phone"},
      {{{"locale", "fr"}}, "locale"},
      {{{"timezone", "Mars/Base"}}, "timezone"},
      {{{"avatarUrl", "javascript:alert(1)"}}, "avatarUrl"},
      {{{"email", "new@example.com"}}, "email"},  // read-only
      {{{"name", "Ok"}, {"phone", 34}}, "phone"},
  };
  for (const auto& [body, field] : cases) {
    const auto r = client.patch("/api/v1/me", body);
    EXPECT_EQ(r.status, 400) << body.dump();
    EXPECT_TRUE(r.json()["details"].contains(field)) << r.body;
  }
  EXPECT_EQ(client.get("/api/v1/me").json()["data"]["name"], "Owner of Acme");
}

TEST(Preferences, PutMergesTheGivenFieldsAndAnswersTheWholeRecord) {
  Service service;
  Client client(service.baseUrl());
  signUpAndSignIn(service, client, "ana@example.com", "Acme");
  auto r = client.put("/api/v1/me/preferences", {{"language", "en"}, {"themeId", "mint"}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.json()["data"]["language"], "en");
  EXPECT_EQ(r.json()["data"]["themeMode"], "system");
  r = client.put("/api/v1/me/preferences",
                 {{"dnd", {{"enabled", true}, {"allowCritical", false}, {"windows", {{{"start", "22:00"}, {"end", "07:00"}}}}}},
                  {"activeContext", {{"groupId", "g1"}, {"teamId", nullptr}, {"view", "board"}}},
                  {"notificationSounds", {{"enabled", false}, {"volume", 0.3}, {"events", {{"task_assigned", nullptr}}}}}});
  ASSERT_EQ(r.status, 200) << r.body;
  const auto prefs = client.get("/api/v1/me").json()["data"]["preferences"];
  EXPECT_EQ(prefs["language"], "en");
  EXPECT_EQ(prefs["themeId"], "mint");
  EXPECT_EQ(prefs["dnd"]["windows"][0]["start"], "22:00");
  EXPECT_EQ(prefs["activeContext"]["view"], "board");
  EXPECT_EQ(prefs["notificationSounds"]["volume"], 0.3);
}

TEST(Preferences, UnknownFieldsAndValuesAre400) {
  Service service;
  Client client(service.baseUrl());
  signUpAndSignIn(service, client, "ana@example.com", "Acme");
  const std::vector<std::pair<Json, std::string>> cases = {
      {{{"language", "fr"}}, "language"},
      {{{"themeMode", "neon"}}, "themeMode"},
      {{{"themeId", "rainbow"}}, "themeId"},
      {{{"digestHour", 24}}, "digestHour"},
      {{{"digestHour", "7"}}, "digestHour"},
      {{{"emailNotifications", "yes"}}, "emailNotifications"},
      {{{"notificationTone", "kazoo"}}, "notificationTone"},
      {{{"notificationSounds", {{"volume", 2}}}}, "notificationSounds"},
      {{{"dnd", {{"windows", {{{"start", "25:00"}, {"end", "07:00"}}}}}}}, "dnd"},
      {{{"defaultLanding", "https://evil.example"}}, "defaultLanding"},
      {{{"favouriteColour", "blue"}}, "favouriteColour"},
  };
  for (const auto& [body, field] : cases) {
    const auto r = client.put("/api/v1/me/preferences", body);
    EXPECT_EQ(r.status, 400) << body.dump();
    EXPECT_TRUE(r.json()["details"].contains(field)) << r.body;
  }
  EXPECT_EQ(client.get("/api/v1/me").json()["data"]["preferences"]["language"], "es");
}

TEST(Tenant, InfoAndSettingsWithDefaults) {
  Service service({.args = {"--mail-domain", "in.example.net"}});
  Client client(service.baseUrl());
  signUpAndSignIn(service, client, "ana@example.com", "Acme Corp");
  const auto info = client.get("/api/v1/tenant").json()["data"];
  EXPECT_EQ(info["name"], "Acme Corp");
  EXPECT_EQ(info["slug"], "acme-corp");
  EXPECT_EQ(info["inboundEmail"], "acme-corp@in.example.net");
  EXPECT_FALSE(info["languageConfigured"]);
  EXPECT_EQ(info["ownerLanguage"], "es");
  const auto settings = client.get("/api/v1/tenant/settings").json()["data"];
  EXPECT_EQ(settings["weekStartsOn"], 1);
  EXPECT_EQ(settings["weeklySchedule"]["1"], Json({{"enabled", true}, {"start", "08:00"}, {"end", "17:00"}}));
  EXPECT_EQ(settings["weeklySchedule"]["6"], Json({{"enabled", false}, {"start", "09:00"}, {"end", "13:00"}}));
}

TEST(Tenant, EditorsChangeInfoAndSettingsFieldByField) {
  Service service;
  Client client(service.baseUrl());
  signUpAndSignIn(service, client, "ana@example.com", "Acme");
  const auto info = client.patch("/api/v1/tenant", {{"name", " Acme Ltd "}, {"language", "en"}, {"timezone", "Europe/Madrid"}});
  ASSERT_EQ(info.status, 200) << info.body;
  EXPECT_EQ(info.json()["data"]["name"], "Acme Ltd");
  EXPECT_TRUE(info.json()["data"]["languageConfigured"]);
  EXPECT_EQ(info.json()["data"]["slug"], "acme");

  const auto saturday = client.patch("/api/v1/tenant/settings", {{"weeklySchedule", {{"6", {{"enabled", true}}}}}});
  ASSERT_EQ(saturday.status, 200) << saturday.body;
  EXPECT_EQ(saturday.json()["data"]["weeklySchedule"]["6"], Json({{"enabled", true}, {"start", "09:00"}, {"end", "13:00"}}));
  client.patch("/api/v1/tenant/settings", {{"weekStartsOn", 0}, {"weeklySchedule", {{"1", {{"end", "15:00"}}}}}});
  const auto settings = client.get("/api/v1/tenant/settings").json()["data"];
  EXPECT_EQ(settings["weekStartsOn"], 0);
  EXPECT_EQ(settings["weeklySchedule"]["1"]["end"], "15:00");
  EXPECT_EQ(settings["weeklySchedule"]["1"]["start"], "08:00");
  EXPECT_TRUE(settings["weeklySchedule"]["6"]["enabled"]);

  // A night shift, and a day moved later one field at a time, are stored as sent.
  const auto night = client.patch("/api/v1/tenant/settings", {{"weeklySchedule", {{"5", {{"start", "22:00"}, {"end", "06:00"}}}}}});
  ASSERT_EQ(night.status, 200) << night.body;
  EXPECT_EQ(night.json()["data"]["weeklySchedule"]["5"], Json({{"enabled", true}, {"start", "22:00"}, {"end", "06:00"}}));
  EXPECT_EQ(client.patch("/api/v1/tenant/settings", {{"weeklySchedule", {{"2", {{"start", "18:00"}}}}}}).status, 200);
  EXPECT_EQ(client.patch("/api/v1/tenant/settings", {{"weeklySchedule", {{"2", {{"end", "22:00"}}}}}}).status, 200);
  EXPECT_EQ(client.get("/api/v1/tenant/settings").json()["data"]["weeklySchedule"]["2"], Json({{"enabled", true}, {"start", "18:00"}, {"end", "22:00"}}));
}

TEST(Tenant, BadSettingsAre400) {
  Service service;
  Client client(service.baseUrl());
  signUpAndSignIn(service, client, "ana@example.com", "Acme");
  const std::vector<std::pair<Json, std::string>> cases = {
      {{{"weekStartsOn", 3}}, "weekStartsOn"},
      {{{"weeklySchedule", {{"8", {{"enabled", true}}}}}}, "weeklySchedule.8"},
      {{{"weeklySchedule", {{"1", {{"start", "8:00"}}}}}}, "weeklySchedule.1.start"},
      {{{"weeklySchedule", {{"1", {{"lunch", true}}}}}}, "weeklySchedule.1.lunch"},
      {{{"weeklySchedule", "all"}}, "weeklySchedule"},
  };
  for (const auto& [body, field] : cases) {
    const auto r = client.patch("/api/v1/tenant/settings", body);
    EXPECT_EQ(r.status, 400) << body.dump();
    EXPECT_TRUE(r.json()["details"].contains(field)) << r.body;
  }
  EXPECT_EQ(client.patch("/api/v1/tenant", {{"slug", "new"}}).status, 400);
  EXPECT_EQ(client.patch("/api/v1/tenant", {{"language", "de"}}).status, 400);
}
