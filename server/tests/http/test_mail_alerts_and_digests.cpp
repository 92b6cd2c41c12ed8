// E-mail alerts and the daily digest on the settable clock (after the real date, so the
// notice scheduler's scans start before every instant used here).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "http/notification_support.h"
#include "http/work_support.h"

using namespace vorandell::testing;

namespace {

struct DemoOnClock {
  std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("vorandell-digests-" + std::to_string(::getpid()));
  std::unique_ptr<Service> service;
  std::unique_ptr<Client> clients[4];  // owner, admin, manager, member; new ones for each start

  explicit DemoOnClock(const std::string& start) {
    std::filesystem::remove_all(data);
    launch();
    moveTo(start);
  }
  ~DemoOnClock() {
    service.reset();
    std::filesystem::remove_all(data);
  }
  void launch() {
    service = std::make_unique<Service>(Service::Options{
        .args = {"--demo", "--demo-content", "users", "--test-clock", "--notice-tick", "1"},
        .env = {{"VORANDELL_DEMO_PASSWORD", kPassword}},
        .dataDir = data});
    for (auto& client : clients) client = std::make_unique<Client>(service->baseUrl());
  }
  Client& owner() { return *clients[0]; }
  Client& admin() { return *clients[1]; }
  Client& manager() { return *clients[2]; }
  Client& member() { return *clients[3]; }
  void restart(const std::string& now) {
    EXPECT_EQ(service->stop(), 0);
    launch();
    moveTo(now);
  }
  // Sets the clock and signs everyone in again (a move of weeks outlives any access token).
  void moveTo(const std::string& now) {
    const auto r = owner().post("/api/v1/test/clock", {{"nowUtc", now}});
    ASSERT_EQ(r.status, 200) << r.body;
    signIn(owner(), "owner@example.com");
    signIn(admin(), "admin@example.com");
    signIn(manager(), "manager@example.com");
    signIn(member(), "member@example.com");
  }
  // Moves the clock to `at` and waits for a notice due then: the scheduler mails the digests due
  // at an instant before that instant's notices, so afterwards every digest due at `at` is out.
  void passMarker(const std::string& at) {
    const auto marker = create(member(), "/api/v1/reminders",
                               {{"title", "Marker"},
                                {"timezone", "UTC"},
                                {"dueAtUtc", "2031-01-01T00:00:00Z"},
                                {"notifyOverride", true},
                                {"notifyAtUtc", at}});
    moveTo(at);
    ASSERT_TRUE(eventually([&] { return noticesAbout(member(), marker, "reminder_due").size() == 1; })) << at;
  }
  std::vector<Json> mails(const std::string& kind, const std::string& to) const {
    std::vector<Json> found;
    for (const auto& mail : service->outbox()) {
      if (mail["kind"] == kind && mail["to"] == to) found.push_back(mail);
    }
    return found;
  }
  void put(Client& client, const Json& preferences) {
    const auto r = client.put("/api/v1/me/preferences", preferences);
    ASSERT_EQ(r.status, 200) << r.body;
  }
  void zone(Client& client, const std::string& name) {
    const auto r = client.patch("/api/v1/me", {{"timezone", name}});
    ASSERT_EQ(r.status, 200) << r.body;
  }
  std::string userId(Client& client) { return client.get("/api/v1/me").json()["data"]["publicId"]; }
};

const std::string kMember = "member@example.com", kManager = "manager@example.com", kAdmin = "admin@example.com",
                  kOwner = "owner@example.com";

}  // namespace

TEST(MailAlerts, DueOverdueAndAssignmentNoticesAreMailedInTheUsersLanguageUnlessEmailIsOff) {
  DemoOnClock d("2027-05-04T08:00:00Z");
  d.put(d.member(), {{"language", "en"}});
  const auto task = create(d.owner(), "/api/v1/tasks", taskBody("Inventory", {{"assigneeId", d.userId(d.member())}}));
  const auto alerts = d.mails("alert", kMember);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]["subject"], "Task assigned to you: Inventory");
  EXPECT_EQ(alerts[0]["link"], "http://localhost:5273/tasks?taskId=" + task);
  EXPECT_NE(alerts[0]["text"].get<std::string>().find("Inventory"), std::string::npos);
  EXPECT_NE(alerts[0]["text"].get<std::string>().find(alerts[0]["link"].get<std::string>()), std::string::npos);
  EXPECT_TRUE(alerts[0]["preferencesLink"].is_string());
  EXPECT_TRUE(alerts[0]["unsubscribeLink"].is_string());

  // Spanish by default.
  create(d.owner(), "/api/v1/reminders", {{"title", "Llamar al taller"}, {"timezone", "UTC"}, {"assigneeId", d.userId(d.manager())}});
  ASSERT_EQ(d.mails("alert", kManager).size(), 1u);
  EXPECT_EQ(d.mails("alert", kManager)[0]["subject"], "Nuevo recordatorio asignado: Llamar al taller");

  // Due and overdue notices are mailed when the item asks for e-mail, and only then.
  const auto byMail = create(d.member(), "/api/v1/reminders",
                             {{"title", "Renew the permit"}, {"timezone", "UTC"}, {"dueAtUtc", "2027-05-04T08:30:00Z"},
                              {"notifyEmail", true}});
  const auto quiet = create(d.member(), "/api/v1/reminders",
                            {{"title", "Water the plants"}, {"timezone", "UTC"}, {"dueAtUtc", "2027-05-04T08:30:00Z"}});
  d.moveTo("2027-05-04T09:31:00Z");  // past due and past the overdue grace
  ASSERT_TRUE(eventually([&] {
    return noticesAbout(d.member(), byMail, "reminder_overdue").size() == 1 &&
           noticesAbout(d.member(), quiet, "reminder_overdue").size() == 1;
  }));
  std::vector<std::string> subjects;
  for (const auto& mail : d.mails("alert", kMember)) subjects.push_back(mail["subject"]);
  std::sort(subjects.begin(), subjects.end());
  EXPECT_EQ(subjects, (std::vector<std::string>{"Overdue reminder: Renew the permit", "Reminder: Renew the permit",
                                                "Task assigned to you: Inventory"}));

  // E-mail off: the notification is still there, the mail is not.
  d.put(d.member(), {{"emailNotifications", false}});
  const auto later = create(d.owner(), "/api/v1/tasks", taskBody("Audit", {{"assigneeId", d.userId(d.member())}}));
  EXPECT_EQ(noticesAbout(d.member(), later, "task_assigned").size(), 1u);
  EXPECT_EQ(d.mails("alert", kMember).size(), 3u);
}

// Madrid (digest at 02:00) and New York (at 02:00, then 01:00) through both clock changes of 2027:
// the hour the clocks skip sends at the first instant after it, the hour they repeat sends once,
// and a restart on the same database sends nothing again. E-mail off, or nothing pending, means
// no digest at all.
TEST(Digests, AreMailedOnceAtTheLocalHourInTwoZonesAcrossBothClockChangesAndARestart) {
  DemoOnClock d("2027-03-13T12:00:00Z");
  // Something pending first: a digest switched on with nothing pending settles the day unmailed.
  for (auto [client, title] : {std::pair{&d.member(), "Renew the permit"}, std::pair{&d.manager(), "Llamar al proveedor"},
                               std::pair{&d.admin(), "Check the van"}}) {
    create(*client, "/api/v1/reminders", {{"title", title}, {"timezone", "UTC"}, {"dueAtUtc", "2027-03-01T09:00:00Z"}});
  }
  d.zone(d.member(), "Europe/Madrid");
  d.put(d.member(), {{"digestEnabled", true}, {"digestHour", 2}, {"language", "en"}});
  d.zone(d.manager(), "America/New_York");
  d.put(d.manager(), {{"digestEnabled", true}, {"digestHour", 2}});
  d.put(d.admin(), {{"digestEnabled", true}, {"digestHour", 0}, {"emailNotifications", false}});
  d.put(d.owner(), {{"digestEnabled", true}, {"digestHour", 0}});  // and nothing pending, ever

  const auto expect = [&](const std::string& at, std::size_t member, std::size_t manager) {
    d.passMarker(at);
    EXPECT_EQ(d.mails("digest", kMember).size(), member) << at;
    EXPECT_EQ(d.mails("digest", kManager).size(), manager) << at;
  };
  expect("2027-03-13T12:00:30Z", 1, 1);  // 13:00 in Madrid, 07:00 in New York: both past the hour
  const auto first = d.mails("digest", kMember)[0];
  EXPECT_EQ(first["subject"], "Your daily summary");
  EXPECT_NE(first["text"].get<std::string>().find("Overdue (1):\n- Renew the permit"), std::string::npos);
  EXPECT_TRUE(first["preferencesLink"].is_string());
  EXPECT_EQ(d.mails("digest", kManager)[0]["subject"], "Tu resumen diario");

  // New York springs forward at 07:00 UTC on 14 March: 02:00 never happens, 03:00 does.
  expect("2027-03-14T06:59:00Z", 2, 1);  // 01:59 in New York
  create(d.owner(), "/api/v1/tasks", taskBody("Stocktake", {{"assigneeId", d.userId(d.manager())}}));
  expect("2027-03-14T07:00:00Z", 2, 2);  // 03:00 summer time
  const auto withAssignment = d.mails("digest", kManager)[1]["text"].get<std::string>();
  EXPECT_NE(withAssignment.find("Nuevas asignaciones (1):\n- Stocktake"), std::string::npos) << withAssignment;
  EXPECT_NE(withAssignment.find("Vencidos (1):\n- Llamar al proveedor"), std::string::npos) << withAssignment;
  expect("2027-03-14T07:30:00Z", 2, 2);

  // Madrid springs forward at 01:00 UTC on 28 March.
  expect("2027-03-28T00:59:00Z", 2, 3);  // 01:59 in Madrid
  EXPECT_EQ(d.mails("digest", kManager)[2]["text"].get<std::string>().find("Stocktake"), std::string::npos);
  expect("2027-03-28T01:00:00Z", 3, 3);  // 03:00 summer time
  expect("2027-03-28T01:30:00Z", 3, 3);

  // Madrid falls back at 01:00 UTC on 31 October: 02:00 happens twice, the digest once.
  expect("2027-10-30T23:59:00Z", 3, 4);
  expect("2027-10-31T00:00:00Z", 4, 4);  // 02:00 summer time
  expect("2027-10-31T01:00:00Z", 4, 4);  // 02:00 winter time
  expect("2027-10-31T01:30:00Z", 4, 4);

  // New York falls back at 06:00 UTC on 7 November: 01:00 happens twice.
  d.put(d.manager(), {{"digestHour", 1}});
  expect("2027-11-07T04:59:00Z", 5, 4);  // 00:59 summer time
  expect("2027-11-07T05:00:00Z", 5, 5);  // 01:00 summer time
  expect("2027-11-07T06:00:00Z", 5, 5);  // 01:00 winter time
  d.restart("2027-11-07T06:20:00Z");
  expect("2027-11-07T06:30:00Z", 5, 5);
  expect("2027-11-08T06:00:00Z", 6, 6);  // the next day: 07:00 in Madrid, 01:00 in New York

  EXPECT_TRUE(d.mails("digest", kAdmin).empty());
  EXPECT_TRUE(d.mails("digest", kOwner).empty());
  // E-mail off silences alerts as well.
  create(d.owner(), "/api/v1/tasks", taskBody("Oil change", {{"assigneeId", d.userId(d.admin())}}));
  EXPECT_TRUE(d.mails("alert", kAdmin).empty());
  EXPECT_FALSE(d.mails("alert", kManager).empty());
}
