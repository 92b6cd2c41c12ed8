// Notes on tasks, reminders and assignments: the eight requests on each owner, what a note must
// hold, and who sees and changes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "http/attachment_support.h"

using namespace vorandell::testing;

namespace {

// An owner of each kind, made by the demo owner with the member taking part.
struct OwnerPaths {
  std::string kind, notes;
};

std::vector<OwnerPaths> ownersOfEachKind(People& p) {
  const Json assigned = {{"assigneeId", p.memberSession.userPublicId}};
  const auto task = create(p.owner, "/api/v1/tasks", taskBody("Task", assigned));
  const auto reminder = create(p.owner, "/api/v1/reminders", taskBody("Reminder", assigned));
  const auto assignment = create(p.owner, "/api/v1/tasks/" + create(p.owner, "/api/v1/tasks", taskBody("Assigned")) + "/assignments",
                                 {{"assigneeId", p.memberSession.userPublicId}});
  return {{"task", "/api/v1/tasks/" + task + "/notes"},
          {"reminder", "/api/v1/reminders/" + reminder + "/notes"},
          {"assignment", "/api/v1/assignments/" + assignment + "/notes"}};
}

}  // namespace

TEST(Notes, TheEightRequestsWorkOnTasksRemindersAndAssignments) {
  People p;
  for (const auto& [kind, notes] : ownersOfEachKind(p)) {
    const auto first = p.member.post(notes, {{"body", "<p>Arrived on site</p>"}});
    ASSERT_EQ(first.status, 201) << kind << " " << first.body;
    const Json note = first.json()["data"];
    const std::string id = note["publicId"];
    EXPECT_EQ(note, (Json{{"publicId", id}, {"body", "<p>Arrived on site</p>"}, {"attachments", Json::array()},
                          {"authorName", "Mario Member"}, {"authorPublicId", p.memberSession.userPublicId},
                          {"createdAt", note["createdAt"]}, {"source", "app"}}))
        << kind;
    EXPECT_TRUE(note["createdAt"].get<std::string>().ends_with("Z"));

    // Newest first.
    const auto second = p.member.post(notes, {{"body", "Plain text\nwith a break"}}).json()["data"]["publicId"];
    auto listed = p.member.get(notes).json()["data"];
    ASSERT_EQ(listed.size(), 2u) << kind;
    EXPECT_EQ(listed[0]["publicId"], second);

    EXPECT_EQ(p.member.patch(notes + "/" + id, {{"body", "<p>Arrived late</p>"}}).json()["data"]["body"], "<p>Arrived late</p>");

    const auto ref = uploaded(p.member, notes + "/attachments/presign", "voice-note-1765432100000.webm", "audio/webm",
                              std::string(3000, 'w'));
    const auto withFile = p.member.post(notes + "/" + id + "/attachments", {{"attachments", Json::array({ref})}});
    ASSERT_EQ(withFile.status, 200) << kind << " " << withFile.body;
    const auto attachment = withFile.json()["data"]["attachments"][0];
    EXPECT_EQ(attachment["contentType"], "audio/webm");
    EXPECT_EQ(attachment["sizeBytes"], 3000);

    const auto download = p.owner.get(notes + "/attachments/" + attachment["publicId"].get<std::string>() + "/download");
    ASSERT_EQ(download.status, 200) << kind;
    Client player(p.service.baseUrl());
    EXPECT_EQ(player.send("GET", download.json()["data"]["downloadUrl"], "", {}, true).body, std::string(3000, 'w'));

    // Removing the file answers the whole note without it.
    const auto removed = p.member.del(notes + "/" + id + "/attachments/" + attachment["publicId"].get<std::string>());
    ASSERT_EQ(removed.status, 200);
    EXPECT_EQ(removed.json()["data"]["publicId"], id);
    EXPECT_EQ(removed.json()["data"]["body"], "<p>Arrived late</p>");
    EXPECT_EQ(removed.json()["data"]["attachments"], Json::array());

    EXPECT_EQ(p.member.del(notes + "/" + id).status, 200);
    listed = p.member.get(notes).json()["data"];
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["publicId"], second);
  }
}

TEST(Notes, ANoteNeedsTextOrFiles) {
  People p;
  const auto task = create(p.owner, "/api/v1/tasks", taskBody("Notes"));
  const auto notes = "/api/v1/tasks/" + task + "/notes";
  expectRefusedOnField(p.owner, {
                                    {"POST", notes, {{"body", ""}}, "body"},
                                    {"POST", notes, {{"body", "   \n "}}, "body"},
                                    {"POST", notes, {{"body", "<p> </p><p><br></p>"}}, "body"},
                                    {"POST", notes, {{"body", ""}, {"attachments", Json::array()}}, "body"},
                                    {"POST", notes, Json::object(), "body"},
                                    {"POST", notes, {{"body", 5}}, "body"},
                                    {"POST", notes, {{"body", std::string(200001, 'x')}}, "body"},
                                    {"POST", notes, {{"body", "<p>x</p>"}, {"color", "red"}}, "color"},
                                    {"POST", notes, {{"body", "<p>x</p>"}, {"attachments", nullptr}}, "attachments"},
                                });
  EXPECT_TRUE(p.owner.get(notes).json()["data"].empty());
  EXPECT_EQ(p.owner.post(notes, {{"body", std::string(200000, 'x')}}).status, 201);

  // A note keeps text unless it carries files.
  const std::string plain = p.owner.post(notes, {{"body", "<p>Text</p>"}}).json()["data"]["publicId"];
  const auto ref = uploaded(p.owner, notes + "/attachments/presign", "a.pdf", "application/pdf", kPdf);
  const std::string withFile =
      p.owner.post(notes, {{"body", "<p>File</p>"}, {"attachments", Json::array({ref})}}).json()["data"]["publicId"];
  expectRefusedOnField(p.owner, {{"PATCH", notes + "/" + plain, {{"body", "<p></p>"}}, "body"},
                                 {"POST", notes + "/" + plain + "/attachments", {{"attachments", Json::array()}}, "attachments"},
                                 {"POST", notes + "/" + plain + "/attachments", Json::object(), "attachments"}});
  EXPECT_EQ(p.owner.patch(notes + "/" + withFile, {{"body", ""}}).status, 200);
}

TEST(Notes, ParticipantsSeeNotesAndOnlyTheAuthorOrAWorkOrganiserChangesOne) {
  People p;
  // A second member who takes no part in the task.
  ASSERT_EQ(p.owner.post("/api/v1/users", {{"email", "outsider@example.com"}, {"name", "Olga Outsider"},
                                           {"role", "member"}, {"password", kPassword}})
                .status,
            201);
  Client outsider(p.service.baseUrl());
  signIn(outsider, "outsider@example.com");

  for (const auto& [kind, notes] : ownersOfEachKind(p)) {
    const std::string byMember = p.member.post(notes, {{"body", "<p>mine</p>"}}).json()["data"]["publicId"];
    const std::string byOwner = p.owner.post(notes, {{"body", "<p>owner's</p>"}}).json()["data"]["publicId"];
    const auto file = p.owner.post(notes + "/" + byOwner + "/attachments",
                                   {{"attachments", Json::array({uploaded(p.owner, notes + "/attachments/presign", "a.pdf",
                                                                          "application/pdf", kPdf)})}});
    ASSERT_EQ(file.status, 200) << kind;
    const std::string download = notes + "/attachments/" + file.json()["data"]["attachments"][0]["publicId"].get<std::string>() + "/download";

    // Outside the item (another organisation, or a member taking no part): it does not exist.
    for (Client* who : {&p.stranger, &outsider}) {
      EXPECT_EQ(who->get(notes).status, 404) << kind;
      EXPECT_EQ(who->post(notes, {{"body", "<p>x</p>"}}).status, 404) << kind;
      EXPECT_EQ(who->patch(notes + "/" + byMember, {{"body", "<p>x</p>"}}).status, 404) << kind;
      EXPECT_EQ(who->del(notes + "/" + byMember).status, 404) << kind;
      EXPECT_EQ(who->get(download).status, 404) << kind;
      EXPECT_EQ(who->post(notes + "/attachments/presign", {{"filename", "a.pdf"}, {"contentType", "application/pdf"},
                                                           {"sizeBytes", 10}})
                    .status,
                404)
          << kind;
    }
    // Participants read everything; the member changes only their own note.
    EXPECT_EQ(p.member.get(download).status, 200) << kind;
    EXPECT_EQ(p.member.patch(notes + "/" + byOwner, {{"body", "<p>x</p>"}}).status, 403) << kind;
    EXPECT_EQ(p.member.del(notes + "/" + byOwner).status, 403) << kind;
    EXPECT_EQ(p.member.del(notes + "/" + byOwner + "/attachments/" + file.json()["data"]["attachments"][0]["publicId"].get<std::string>()).status, 403) << kind;
    EXPECT_EQ(p.member.patch(notes + "/" + byMember, {{"body", "<p>edited</p>"}}).status, 200) << kind;
    // A work organiser changes anyone's note.
    EXPECT_EQ(p.manager.patch(notes + "/" + byMember, {{"body", "<p>tidied</p>"}}).status, 200) << kind;
    EXPECT_EQ(p.manager.del(notes + "/" + byOwner).status, 200) << kind;
    // A note is found only under its own owner.
    for (const auto& [otherKind, otherNotes] : ownersOfEachKind(p)) {
      EXPECT_EQ(p.owner.patch(otherNotes + "/" + byMember, {{"body", "<p>x</p>"}}).status, 404) << kind << " under " << otherKind;
    }
  }
}

TEST(Notes, TheDemoShowsNotesWithAPictureADocumentAndAVoiceNoteThatOpen) {
  Service service({.args = {"--demo"}, .env = {{"VORANDELL_DEMO_PASSWORD", kPassword}}});
  std::map<std::string, std::string> startOf;  // content type -> the first bytes of the downloaded file
  std::vector<std::string> names;
  for (const char* email : {"owner@example.com", "member@example.com"}) {
    Client user(service.baseUrl());
    signIn(user, email);
    for (const std::string segment : {"tasks", "reminders"}) {
      const Json items = user.get("/api/v1/" + segment + "/mine").json()["data"];
      for (const auto& item : items) {
        const auto notes = "/api/v1/" + segment + "/" + item["publicId"].get<std::string>() + "/notes";
        const Json listed = user.get(notes).json()["data"];
        for (const auto& note : listed) {
          for (const auto& file : note["attachments"]) {
            const auto url = user.get(notes + "/attachments/" + file["publicId"].get<std::string>() + "/download")
                                 .json()["data"]["downloadUrl"];
            const auto got = user.send("GET", url, "", {}, true);
            EXPECT_EQ(got.status, 200);
            EXPECT_EQ(static_cast<std::int64_t>(got.body.size()), file["sizeBytes"].get<std::int64_t>());
            startOf[file["contentType"]] = got.body.substr(0, 4);
            names.push_back(file["filename"]);
          }
        }
      }
    }
  }
  EXPECT_EQ(startOf, (std::map<std::string, std::string>{
                         {"image/png", "\x89PNG"}, {"application/pdf", "%PDF"}, {"audio/wav", "RIFF"}}));
  EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const std::string& name) {
    return name.starts_with("voice-note-") && name.ends_with(".wav") && name.size() >= 25;
  }));
}
