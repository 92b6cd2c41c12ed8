#pragma once
// The demo organisation (owner, admin, manager, member) signed in, a second organisation, and
// helpers for work-item bodies, shared by the work-item, checklist, assignment and organisation tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/accounts.h"
#include "support/service.h"

namespace vorandell::testing {

struct Organisations {
  Service service{{.args = {"--demo", "--demo-content", "users"}, .env = {{"VORANDELL_DEMO_PASSWORD", kPassword}}}};
  Client owner{service.baseUrl()};
  Client admin{service.baseUrl()};
  Client manager{service.baseUrl()};
  Client member{service.baseUrl()};
  Client stranger{service.baseUrl()};  // the owner of another organisation
  SignedIn ownerSession, adminSession, managerSession, memberSession, strangerSession;

  Organisations()
      : ownerSession(signIn(owner, "owner@example.com")),
        adminSession(signIn(admin, "admin@example.com")),
        managerSession(signIn(manager, "manager@example.com")),
        memberSession(signIn(member, "member@example.com")),
        strangerSession(signUpAndSignIn(service, stranger, "stranger@example.org", "Globex")) {}
};

inline Json taskBody(const std::string& title, Json extra = Json::object()) {
  Json body = {{"title", title}, {"timezone", "Europe/Madrid"}};
  body.update(extra);
  return body;
}

// The full body the editors send, for a task (with status) or a reminder (without).
inline Json saveBody(const std::string& title, bool task) {
  Json body = {{"title", title},
               {"description", "<p>Steps</p>"},
               {"dueAtLocal", "2030-03-30T09:00:00"},
               {"dueAtUtc", "2030-03-30T08:00:00.000Z"},
               {"timezone", "Europe/Madrid"},
               {"priority", "high"},
               {"groupId", nullptr},
               {"teamId", nullptr},
               {"assigneeId", nullptr},
               {"tagIds", Json::array()},
               {"notifyDesktop", true},
               {"notifyMobile", false},
               {"notifyEmail", true},
               {"recurrenceRule", nullptr},
               {"notifyLeadMinutes", 15},
               {"notifyOverride", false},
               {"notifyAtUtc", nullptr},
               {"notifyRepeatMinutes", nullptr}};
  if (task) body["status"] = "todo";
  return body;
}

// Creates an item and returns its public id; fails the test when the service refuses.
inline std::string create(Client& client, const std::string& path, const Json& body) {
  const auto r = client.post(path, body);
  EXPECT_EQ(r.status, 201) << r.body;
  return r.json()["data"]["publicId"].get<std::string>();
}

// Creates a tag of the caller's organisation and returns its public id.
inline std::string tagOf(Client& client, const std::string& name, const Json& color = nullptr) {
  return create(client, "/api/v1/tags", {{"name", name}, {"color", color}});
}

// A request the service must refuse with 400, naming `field` in the answer's details.
struct Refusal {
  std::string method, path;
  Json body;  // null: no body
  std::string field;
};
inline void expectRefusedOnField(Client& client, const std::vector<Refusal>& cases) {
  for (const auto& c : cases) {
    const auto what = c.method + " " + c.path + " " + c.body.dump().substr(0, 200);
    const auto r = client.send(c.method, c.path, c.body.is_null() ? "" : c.body.dump(), {});
    EXPECT_EQ(r.status, 400) << what;
    EXPECT_TRUE(r.json()["details"].contains(c.field)) << what << " " << r.body;
  }
}

// The items of a "mine" list, and the one with this id (null when absent).
inline Json listOf(Client& client, const std::string& pathAndQuery) {
  const auto r = client.get(pathAndQuery);
  EXPECT_EQ(r.status, 200) << r.body;
  return r.json();
}
inline Json itemIn(Client& client, const std::string& path, const std::string& id) {
  const auto list = listOf(client, path);
  for (const auto& item : list["data"]) {
    if (item["publicId"] == id) return item;
  }
  return nullptr;
}
inline std::vector<std::string> titlesOf(const Json& list) {
  std::vector<std::string> titles;
  for (const auto& item : list["data"]) titles.push_back(item["title"]);
  return titles;
}

}  // namespace vorandell::testing
