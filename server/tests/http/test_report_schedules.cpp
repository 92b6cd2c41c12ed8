// Report schedules: each user's own list, the addresses they may mail, validation, "send now" with
// its PDF and rate limit, and the owner's rights checked again when a schedule runs.
#include <gtest/gtest.h>

#include "http/report_schedule_support.h"
#include "http/users_support.h"
#include "http/work_support.h"

using namespace vorandell::testing;

namespace {

const std::string kBase = "/api/v1/report-schedules";

std::string createSchedule(Client& client, const Json& body) { return create(client, kBase, body); }

void demote(Organisations& org, const std::string& email, const std::string& role) {
  const auto user = listedUser(org.owner, email);
  const auto r = org.owner.patch("/api/v1/users/" + user["publicId"].get<std::string>(), {{"roles", {role}}});
  ASSERT_EQ(r.status, 200) << r.body;
}

}  // namespace

TEST(ReportSchedules, RecipientsAreTheOwnAddressPlusOwnerAndAdminsForThoseWhoOrganiseWork) {
  Organisations org;
  EXPECT_EQ(dataOf(org.member.get(kBase + "/recipients")), Json({"member@example.com"}));
  EXPECT_EQ(dataOf(org.manager.get(kBase + "/recipients")), Json({"manager@example.com", "admin@example.com", "owner@example.com"}));
  EXPECT_EQ(dataOf(org.admin.get(kBase + "/recipients")), Json({"admin@example.com", "owner@example.com"}));
  EXPECT_EQ(dataOf(org.stranger.get(kBase + "/recipients")), Json({"stranger@example.org"}));
}

TEST(ReportSchedules, RecipientsOutsideTheCallersAllowedSetAreRefused) {
  Organisations org;
  struct Case {
    Client* who;
    std::vector<std::string> recipients;
    int status;
  };
  const std::vector<Case> cases{
      {&org.member, {"stranger@example.org"}, 400},                     // outside the organisation
      {&org.member, {"owner@example.com"}, 400},                        // a member mails only themselves
      {&org.member, {"MEMBER@Example.com "}, 201},                      // compared in lower case
      {&org.manager, {"manager@example.com", "owner@example.com"}, 201},
      {&org.manager, {"member@example.com"}, 400},                      // not an owner or admin address
      {&org.admin, {"owner@example.com", "elsewhere@example.net"}, 400},
  };
  for (const auto& c : cases) {
    const auto r = c.who->post(kBase, scheduleBody("R", c.recipients));
    EXPECT_EQ(r.status, c.status) << Json(c.recipients).dump() << " " << r.body;
    if (c.status == 400) EXPECT_TRUE(r.json()["details"].contains("recipients")) << r.body;
  }
  const auto stored = dataOf(org.member.get(kBase))[0];
  EXPECT_EQ(stored["recipients"], Json({"member@example.com"}));
}

TEST(ReportSchedules, CreateAnswersTheScheduleWithItsNextSlotAndOnlyTheOwnerSeesIt) {
  Organisations org;
  const auto r = org.manager.post(kBase, scheduleBody("  Weekly tasks  ", {"manager@example.com"}));
  ASSERT_EQ(r.status, 201) << r.body;
  const auto s = dataOf(r);
  EXPECT_EQ(s["name"], "Weekly tasks");
  EXPECT_EQ(s["scope"], nullptr) << "scope belongs to the overview only";
  EXPECT_EQ(s["dayOfWeek"], 1);
  EXPECT_EQ(s["dayOfMonth"], nullptr);
  EXPECT_EQ(s["lastRunAt"], nullptr);
  EXPECT_TRUE(s["nextRunAt"].is_string());
  const std::string id = s["publicId"];

  // An overview left without a scope gets the widest the caller may read.
  const auto overview = dataOf(org.manager.post(kBase, scheduleBody("O", {"manager@example.com"}, {{"reportType", "overview"}})));
  EXPECT_EQ(overview["scope"], "team");

  EXPECT_EQ(dataOf(org.manager.get(kBase)).size(), 2u);
  EXPECT_EQ(dataOf(org.admin.get(kBase)).size(), 0u) << "another user's schedules are not listed";
  for (Client* other : {&org.admin, &org.stranger}) {
    EXPECT_EQ(other->patch(kBase + "/" + id, {{"isActive", false}}).status, 404);
    EXPECT_EQ(other->post(kBase + "/" + id + "/run").status, 404);
    EXPECT_EQ(other->del(kBase + "/" + id).status, 404);
  }
  EXPECT_EQ(org.manager.del(kBase + "/" + id).status, 200);
  EXPECT_EQ(dataOf(org.manager.get(kBase)).size(), 1u);
}

TEST(ReportSchedules, InvalidBodiesAreRefusedOnTheirField) {
  Organisations org;
  const std::vector<std::string> me{"manager@example.com"};
  const auto post = [&](Json extra, const std::string& field) {
    return Refusal{"POST", kBase, scheduleBody("R", me, std::move(extra)), field};
  };
  expectRefusedOnField(org.manager, {
      post({{"name", "   "}}, "name"),
      post({{"name", std::string(121, 'x')}}, "name"),
      post({{"reportType", "invoices"}}, "reportType"),
      post({{"frequency", "hourly"}}, "frequency"),
      post({{"hour", 24}}, "hour"),
      post({{"hour", -1}}, "hour"),
      post({{"dayOfWeek", 0}}, "dayOfWeek"),
      post({{"dayOfWeek", 8}}, "dayOfWeek"),
      post({{"dayOfWeek", nullptr}}, "dayOfWeek"),                                   // weekly needs its day
      post({{"dayOfMonth", 3}}, "dayOfMonth"),                                       // not for weekly
      post({{"frequency", "monthly"}, {"dayOfWeek", nullptr}, {"dayOfMonth", 29}}, "dayOfMonth"),
      post({{"frequency", "daily"}, {"dayOfWeek", 2}}, "dayOfWeek"),
      post({{"timezone", "Mars/Olympus_Mons"}}, "timezone"),
      post({{"timezone", "../../etc/passwd"}}, "timezone"),
      post({{"recipients", Json::array()}}, "recipients"),
      post({{"recipients", {42}}}, "recipients"),
      post({{"reportType", "overview"}, {"scope", "global"}}, "scope"),              // a manager reads team at most
      post({{"color", "red"}}, "color"),
  });
  EXPECT_EQ(dataOf(org.manager.get(kBase)).size(), 0u);
}

TEST(ReportSchedules, ASwitchThatSendsOnlyIsActiveKeepsEverythingElse) {
  Organisations org;
  const auto id = createSchedule(org.admin, scheduleBody("M", {"admin@example.com"},
                                                          {{"frequency", "monthly"}, {"dayOfWeek", nullptr}, {"dayOfMonth", 15},
                                                           {"hour", 7}, {"timezone", "America/Mexico_City"}}));
  const auto before = listedSchedule(org.admin, id);
  const auto off = org.admin.patch(kBase + "/" + id, {{"isActive", false}});
  ASSERT_EQ(off.status, 200) << off.body;
  auto after = dataOf(off);
  EXPECT_EQ(after["isActive"], false);
  EXPECT_EQ(after["nextRunAt"], nullptr) << "an inactive schedule has no next run";
  for (const char* field : {"name", "reportType", "frequency", "hour", "dayOfMonth", "recipients", "timezone"}) {
    EXPECT_EQ(after[field], before[field]) << field;
  }
  // The dialog's full body changes the cadence; the day of the old frequency is null again.
  const auto weekly = org.admin.patch(kBase + "/" + id, scheduleBody("M2", {"admin@example.com"}, {{"dayOfWeek", 5}}));
  ASSERT_EQ(weekly.status, 200) << weekly.body;
  EXPECT_EQ(dataOf(weekly)["dayOfMonth"], nullptr);
  EXPECT_EQ(dataOf(weekly)["dayOfWeek"], 5);
}

TEST(ReportSchedules, SendNowMailsThePdfOnceAMinuteAndTheListShowsTheRun) {
  Organisations org;
  create(org.owner, "/api/v1/tasks", taskBody("Zażółć gęślą jaźń → Привет, мир"));
  const auto id = createSchedule(org.owner, scheduleBody("Monday tasks", {"owner@example.com", "admin@example.com"}));

  const auto run = org.owner.post(kBase + "/" + id + "/run");
  ASSERT_EQ(run.status, 200) << run.body;
  EXPECT_EQ(dataOf(run)["status"], "sent");
  EXPECT_EQ(dataOf(run)["recipients"], 2);

  const auto mails = reportMails(org.service, "Monday tasks");
  ASSERT_EQ(mails.size(), 2u);
  for (const auto& mail : mails) {
    EXPECT_EQ(mail["subject"], "Reporte programado: Monday tasks");
    EXPECT_NE(mail["text"].get<std::string>().find("Tareas — Demo"), std::string::npos) << mail["text"];
    EXPECT_TRUE(mail["preferencesLink"].is_string());
    ASSERT_EQ(mail["attachments"].size(), 1u);
    EXPECT_EQ(mail["attachments"][0]["filename"], "tasks-report.pdf");
    EXPECT_EQ(mail["attachments"][0]["contentType"], "application/pdf");
    const auto text = attachedPdfText(org.service, mail);
    for (const char* expected : {"Tareas", "Demo", "Organización", "Zażółć gęślą jaźń → Привет, мир"}) {
      EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
    }
    const auto file = org.service.dataDir() / "outbox" / mail["attachments"][0]["file"].get<std::string>();
    EXPECT_EQ(std::filesystem::file_size(file), mail["attachments"][0]["sizeBytes"].get<std::uintmax_t>());
  }

  const auto again = org.owner.post(kBase + "/" + id + "/run");
  EXPECT_EQ(again.status, 429) << again.body;
  EXPECT_EQ(again.json()["errorCode"], "REPORT_RUN_TOO_SOON");
  EXPECT_TRUE(again.header("retry-after").has_value());
  EXPECT_EQ(reportMails(org.service, "Monday tasks").size(), 2u) << "a refused run mails nothing";

  const auto listed = listedSchedule(org.owner, id);
  EXPECT_EQ(listed["lastRunStatus"], "sent");
  EXPECT_TRUE(listed["lastRunAt"].is_string());
  EXPECT_EQ(listed["lastError"], nullptr);
}

TEST(ReportSchedules, AnOverviewPrintsTheExecutiveSummaryOfItsScope) {
  Organisations org;
  const auto id = createSchedule(org.admin, scheduleBody("Org overview", {"admin@example.com"}, {{"reportType", "overview"}, {"scope", "global"}}));
  ASSERT_EQ(dataOf(org.admin.post(kBase + "/" + id + "/run"))["status"], "sent");
  const auto mails = reportMails(org.service, "Org overview");
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0]["attachments"][0]["filename"], "overview-global-report.pdf");
  const auto text = attachedPdfText(org.service, mails[0]);
  for (const char* expected : {"Resumen ejecutivo", "Demo", "Toda la organización", "Cumplimiento por espacio", "Cumplimiento por usuario",
                               "Próximos vencimientos"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
  }
}

TEST(ReportSchedules, TheOwnersRightsAreCheckedAgainAtEveryRun) {
  Organisations org;
  const auto global = createSchedule(org.admin, scheduleBody("Global", {"admin@example.com"}, {{"reportType", "overview"}, {"scope", "global"}}));
  const auto shared = createSchedule(org.manager, scheduleBody("Shared", {"manager@example.com", "owner@example.com"}));
  demote(org, "admin@example.com", "member");
  demote(org, "manager@example.com", "member");

  // A scope the owner no longer holds is refused and recorded, and nothing is mailed.
  const auto refused = dataOf(org.admin.post(kBase + "/" + global + "/run"));
  EXPECT_EQ(refused["status"], "failed");
  EXPECT_NE(refused["message"].get<std::string>().find("scope"), std::string::npos) << refused;
  EXPECT_TRUE(reportMails(org.service, "Global").empty());
  const auto listed = listedSchedule(org.admin, global);
  EXPECT_EQ(listed["lastRunStatus"], "failed");
  EXPECT_EQ(listed["lastError"], refused["message"]);

  // Addresses no longer allowed are dropped; the rest still get it.
  EXPECT_EQ(dataOf(org.manager.post(kBase + "/" + shared + "/run"))["recipients"], 1);
  const auto mails = reportMails(org.service, "Shared");
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0]["to"], "manager@example.com");
}
