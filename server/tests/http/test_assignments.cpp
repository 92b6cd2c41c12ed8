// Assignments: creation, the approval flow along its table, who may make each move, the evidence a
// submission needs, the history.
#include <gtest/gtest.h>

#include <chrono>

#include "http/attachment_support.h"
#include "util/clock.h"

using namespace vorandell::testing;

namespace {
// The tests unpack this with structured bindings, so the order of the fields matters; both are
// strings, and swapping them would still compile.
struct Assigned {
  std::string task;
  std::string assignment;
};

// Writes a note on the assignment, the evidence a submission needs.
void addEvidence(Client& who, const std::string& assignment, const std::string& body = "<p>Done, see photos</p>") {
  // ASSERT_EQ returns from this helper only, so after a refused note the calling test is marked as
  // failed but runs on.
  const auto r = who.post("/api/v1/assignments/" + assignment + "/notes", {{"body", body}});
  ASSERT_EQ(r.status, 201) << r.body;
}

// An assignment of the member's that already carries evidence for its first submission.
template <typename People>
Assigned assignToMember(People& org) {
  // Being a template, this takes both fixtures used here, Organisations and People; it needs their
  // manager, member and memberSession.
  const auto task = create(org.manager, "/api/v1/tasks", taskBody("Write the manual"));
  // The line break in the comment and the null due date are there for the history test, which
  // expects both back unchanged.
  const auto assignment =
      create(org.manager, "/api/v1/tasks/" + task + "/assignments",
             {{"assigneeId", org.memberSession.userPublicId}, {"comment", "Chapters 1-3\nby Friday"}, {"dueAtUtc", nullptr}});
  addEvidence(org.member, assignment);
  return {task, assignment};
}

// Moves the assignment along `path`, each step by `who`; fails the test at the first refusal.
void walk(Client& who, const std::string& assignment, const std::vector<const char*>& path) {
  // An empty path makes no request, which the table of refused moves relies on. A refusal skips
  // the rest of the path and leaves this helper, not the test that called it.
  for (const char* status : path) {
    const auto r = who.patch("/api/v1/assignments/" + assignment, {{"status", status}, {"comment", nullptr}});
    ASSERT_EQ(r.status, 200) << status << " " << r.body;
  }
}
}  // namespace

// Goes through one rejection and a second submission. Moves whose comment matters are patched
// directly; walk sends a null comment for the others.
TEST(Assignments, TheFlowRunsFromAssignedToApprovedWithItsHistory) {
  Organisations org;
  const auto [task, assignment] = assignToMember(org);
  const std::string path = "/api/v1/assignments/" + assignment;
  // The spaces around the comment are there to be trimmed: the event is expected to hold "On it".
  EXPECT_EQ(org.member.patch(path, {{"status", "accepted"}, {"comment", "  On it  "}}).status, 200);
  walk(org.member, assignment, {"in_progress", "submitted"});
  EXPECT_EQ(org.manager.patch(path, {{"status", "rejected"}, {"comment", "Chapter 2 is missing"}}).status, 200);
  walk(org.member, assignment, {"in_progress"});
  // The rejection used up the first note as evidence, so the second submission needs a new one.
  addEvidence(org.member, assignment, "<p>Chapter 2 added</p>");
  walk(org.member, assignment, {"submitted"});
  walk(org.manager, assignment, {"approved"});

  const auto list = org.manager.get("/api/v1/tasks/" + task + "/assignments").json()["data"];
  ASSERT_EQ(list.size(), 1u);
  const auto& a = list[0];
  EXPECT_EQ(a["status"], "approved");
  EXPECT_EQ(a["assignee"]["email"], "member@example.com");
  EXPECT_EQ(a["comment"], "Chapters 1-3\nby Friday");
  EXPECT_EQ(a["dueAtUtc"], nullptr);
  // Joining status and actor lets one comparison check the order, the number and the authors of
  // the events: the creation plus seven moves.
  std::vector<std::string> steps;
  for (const auto& e : a["events"]) steps.push_back(e["toStatus"].get<std::string>() + " by " + e["actor"]["email"].get<std::string>());
  EXPECT_EQ(steps, (std::vector<std::string>{
                       "assigned by manager@example.com", "accepted by member@example.com",
                       "in_progress by member@example.com", "submitted by member@example.com",
                       "rejected by manager@example.com", "in_progress by member@example.com",
                       "submitted by member@example.com", "approved by manager@example.com"}));
  // Event 0 is the creation, so 1 is the acceptance and 4 the rejection. Event 2 came from walk,
  // whose null comment stays null.
  EXPECT_EQ(a["events"][1]["comment"], "On it");
  EXPECT_EQ(a["events"][4]["comment"], "Chapter 2 is missing");
  EXPECT_EQ(a["events"][2]["comment"], nullptr);
  EXPECT_TRUE(a["events"][0]["createdAt"].get<std::string>().ends_with("Z"));

  // The assignee sees the task in their own list, as a participant only.
  EXPECT_EQ(itemIn(org.member, "/api/v1/tasks/mine", task)["assigneeOnly"], true);
  EXPECT_EQ(org.member.get("/api/v1/tasks/" + task + "/assignments").status, 200);
}

// Member and manager both get 409 here, even for a move the other role would make, so the table is
// checked before the caller's rights. The next test shows the 403 that comes when the move itself
// is possible.
TEST(Assignments, MovesOutsideTheTableAreRefused) {
  // The member makes the moves in "before", starting from assigned; an empty list leaves the
  // assignment as created. In the last case the member declines it, which a new assignment allows.
  const struct {
    std::vector<const char*> before;
    const char* to;
  } cases[] = {
      {{}, "submitted"}, {{}, "approved"}, {{}, "in_progress"}, {{}, "assigned"},
      {{"accepted"}, "submitted"}, {{"accepted"}, "accepted"}, {{"accepted", "in_progress"}, "rejected"},
      {{"accepted", "in_progress"}, "approved"}, {{"rejected"}, "accepted"},
  };
  Organisations org;
  for (const auto& c : cases) {
    const auto [task, assignment] = assignToMember(org);
    walk(org.member, assignment, c.before);
    // A refused move changes nothing, so the second client tries from the same status as the
    // first.
    for (Client* who : {&org.member, &org.manager}) {
      const auto r = who->patch("/api/v1/assignments/" + assignment, {{"status", c.to}});
      EXPECT_EQ(r.status, 409) << c.to;
      EXPECT_EQ(r.json()["errorCode"], "INVALID_TRANSITION");
      EXPECT_FALSE(r.json()["message"].get<std::string>().empty());
    }
  }
  // From approved nothing moves.
  const auto [task, assignment] = assignToMember(org);
  // The manager made the approval and is still refused each further move, a repeated approval
  // included.
  walk(org.member, assignment, {"accepted", "in_progress", "submitted"});
  walk(org.manager, assignment, {"approved"});
  for (const char* to : {"accepted", "in_progress", "submitted", "rejected", "approved"}) {
    EXPECT_EQ(org.manager.patch("/api/v1/assignments/" + assignment, {{"status", to}}).status, 409) << to;
  }
}

TEST(Assignments, EachMoveBelongsToTheAssigneeOrToTheReviewer) {
  Organisations org;
  const auto [task, assignment] = assignToMember(org);
  const std::string path = "/api/v1/assignments/" + assignment;
  // Accepting is a valid move from assigned, so the refusal is about who asks: 403, not 409.
  EXPECT_EQ(org.manager.patch(path, {{"status", "accepted"}}).status, 403);  // accepting is the assignee's
  // A reviewer can reject a submission, as the flow test shows, but turning down a new assignment
  // is left to the assignee.
  EXPECT_EQ(org.admin.patch(path, {{"status", "rejected"}}).status, 403);
  walk(org.member, assignment, {"accepted", "in_progress", "submitted"});
  EXPECT_EQ(org.member.patch(path, {{"status", "approved"}}).status, 403);  // no approving one's own work
  EXPECT_EQ(org.member.del(path).status, 403);
  // Reading the status back shows that neither the refused approval nor the refused deletion
  // changed anything.
  EXPECT_EQ(org.manager.get("/api/v1/tasks/" + task + "/assignments").json()["data"][0]["status"], "submitted");
  EXPECT_EQ(org.manager.del(path).status, 200);
  EXPECT_EQ(org.manager.get("/api/v1/tasks/" + task + "/assignments").json()["data"], Json::array());
  EXPECT_EQ(org.manager.del(path).status, 404);
}

TEST(Assignments, BadBodiesAndOtherOrganisationsAreRefused) {
  Organisations org;
  const auto [task, assignment] = assignToMember(org);
  // Within this test the name hides the create() helper, so records have to be made before it or
  // through other helpers.
  const std::string create = "/api/v1/tasks/" + task + "/assignments";
  // The field is the key expected in the answer's details. The stranger's id names a real user of
  // another organisation, yet it is refused on the same field as an id that names nobody. An
  // unknown field is reported under its own name.
  const struct {
    Json body;
    const char* field;
  } bad[] = {
      {Json::object(), "assigneeId"},
      {{{"assigneeId", "nobody"}}, "assigneeId"},
      {{{"assigneeId", org.strangerSession.userPublicId}}, "assigneeId"},
      {{{"assigneeId", org.memberSession.userPublicId}, {"dueAtUtc", "friday"}}, "dueAtUtc"},
      {{{"assigneeId", org.memberSession.userPublicId}, {"comment", 3}}, "comment"},
      {{{"assigneeId", org.memberSession.userPublicId}, {"priority", "high"}}, "priority"},
  };
  for (const auto& c : bad) {
    const auto r = org.manager.post(create, c.body);
    EXPECT_EQ(r.status, 400) << c.body.dump();
    EXPECT_TRUE(r.json()["details"].contains(c.field)) << r.body;
  }
  // "done" is no status at all, so it is a 400 that names the field; a known status at the wrong
  // moment is a 409.
  const auto move = org.member.patch("/api/v1/assignments/" + assignment, {{"status", "done"}});
  EXPECT_EQ(move.status, 400);
  EXPECT_TRUE(move.json()["details"].contains("status"));

  // The other organisation gets 404 rather than 403, so the answers do not reveal that the records
  // exist.
  auto& s = org.stranger;
  EXPECT_EQ(s.get(create).status, 404);
  EXPECT_EQ(s.post(create, {{"assigneeId", org.strangerSession.userPublicId}}).status, 404);
  EXPECT_EQ(s.patch("/api/v1/assignments/" + assignment, {{"status", "accepted"}}).status, 404);
  EXPECT_EQ(s.del("/api/v1/assignments/" + assignment).status, 404);
  // One assignment is still listed, so the refused creations added none and the stranger's
  // deletion removed none.
  EXPECT_EQ(org.manager.get(create).json()["data"].size(), 1u);
}

namespace {
// Reads the first assignment listed, so it suits a task that has just one.
std::vector<std::string> statusesOf(Client& client, const std::string& task) {
  std::vector<std::string> out;
  const auto list = client.get("/api/v1/tasks/" + task + "/assignments").json();
  for (const auto& e : list["data"][0]["events"]) out.push_back(e["toStatus"]);
  return out;
}
}  // namespace

// The clock is set so that the notes before and after the rejection fall in different seconds.
TEST(Assignments, ASubmissionNeedsANoteWrittenSinceTheLastRejection) {
  People org({"--test-clock"});
  // The base is read once, so each offset counts from the same instant however long the requests
  // take.
  const auto base = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const auto setClock = [&](int offset) {
    const auto r = org.owner.post("/api/v1/test/clock", {{"nowUtc", vorandell::util::isoFromSeconds(base + offset)}});
    ASSERT_EQ(r.status, 200) << r.body;
  };
  setClock(0);
  // assignToMember is not used here, because it would write the very note whose absence is tested
  // first.
  const auto task = create(org.manager, "/api/v1/tasks", taskBody("Paint the hall"));
  const auto assignment = create(org.manager, "/api/v1/tasks/" + task + "/assignments", {{"assigneeId", org.memberSession.userPublicId}});
  const std::string path = "/api/v1/assignments/" + assignment;
  walk(org.member, assignment, {"accepted", "in_progress"});

  // A missing note gives 409, the same status as a move outside the table, so only the error code
  // tells the two apart.
  const auto refused = org.member.patch(path, {{"status", "submitted"}, {"comment", "All done"}});
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.json()["errorCode"], "EVIDENCE_REQUIRED");
  EXPECT_FALSE(refused.json()["message"].get<std::string>().empty());
  // A stranger and a reviewer hear about their rights, not about evidence.
  EXPECT_EQ(org.stranger.patch(path, {{"status", "submitted"}}).status, 404);
  // The move is refused for the manager's role even though evidence is missing too, so rights are
  // checked before evidence.
  EXPECT_EQ(org.manager.patch(path, {{"status", "submitted"}}).status, 403);

  addEvidence(org.member, assignment);
  walk(org.member, assignment, {"submitted"});
  // The first note was written at second 0 and the rejection falls at 60, so that note no longer
  // counts; the one written at 120 is newer and does.
  setClock(60);
  walk(org.manager, assignment, {"rejected"});
  walk(org.member, assignment, {"in_progress"});
  // The note from before the rejection was judged already.
  EXPECT_EQ(org.member.patch(path, {{"status", "submitted"}}).json()["errorCode"], "EVIDENCE_REQUIRED");
  setClock(120);
  addEvidence(org.manager, assignment, "<p>Reviewer: photo of the second wall</p>");  // an organiser's note counts too
  walk(org.member, assignment, {"submitted"});
  walk(org.manager, assignment, {"approved"});

  // One event per accepted move; the refusals left none.
  EXPECT_EQ(statusesOf(org.manager, task),
            (std::vector<std::string>{"assigned", "accepted", "in_progress", "submitted", "rejected", "in_progress",
                                      "submitted", "approved"}));
}

TEST(Assignments, DeletingAnAssignmentTakesItsEvidenceAndFreesItsStorage) {
  People org;
  const auto [task, assignment] = assignToMember(org);
  const auto notes = "/api/v1/assignments/" + assignment + "/notes";
  // The baseline is taken after the text note exists, so the difference measured later is the
  // file's size alone.
  const auto before = usedBytes(org.owner);
  // The note that assignToMember wrote is the only one on this assignment, so it is the first
  // listed.
  const auto note = org.member.get(notes).json()["data"][0]["publicId"].get<std::string>();
  const auto ref = uploaded(org.member, notes + "/attachments/presign", "report.pdf", "application/pdf", kPdf);
  ASSERT_EQ(org.member.post(notes + "/" + note + "/attachments", {{"attachments", Json::array({ref})}}).status, 200);
  EXPECT_EQ(usedBytes(org.owner), before + static_cast<std::int64_t>(kPdf.size()));
  ASSERT_EQ(org.manager.del("/api/v1/assignments/" + assignment).status, 200);
  EXPECT_EQ(usedBytes(org.owner), before);
  // The notes are reached through the assignment, so the former assignee finds nothing there
  // either.
  EXPECT_EQ(org.member.get(notes).status, 404);
}
