/*
 * Builds one record of each kind that a route's path parameters can name, through the HTTP API,
 * and turns such records into the parameter values of a route. A table maps route patterns to the
 * kinds their parameters name; the seeding and the inventing of ids both return maps keyed by
 * those same kind names, so either can fill a path. Seeding runs in dependency order, because
 * later records are created with the ids of earlier ones. Its status checks are non-fatal
 * expectations, so a refused step is reported without itself ending the seeding.
 */
#include "http/route_records.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <tuple>

#include "http/notification_support.h"
#include "http/work_support.h"

namespace vorandell::testing {

// The kinds stand in the order of the path's parameters, because pathIds pairs them by position.
// For a file on a task's note the values come out as the task's id, the note's, then the file's. A
// kind used here needs an entry in both seedRecords and unknownRecords, since pathIds reads it
// with at(), which throws on a missing key.
const std::map<std::string, std::vector<std::string>> kIdKinds = {
    {"/api/v1/groups/{id}", {"space"}},
    {"/api/v1/teams/{id}", {"team"}},
    {"/api/v1/teams/{id}/members", {"team"}},
    {"/api/v1/teams/{id}/members/{userId}", {"team", "user"}},
    {"/api/v1/users/{id}", {"user"}},
    {"/api/v1/tasks/{id}", {"task"}},
    {"/api/v1/tasks/{id}/reorder", {"task"}},
    {"/api/v1/tasks/{id}/complete", {"task"}},
    {"/api/v1/tasks/{id}/reopen", {"task"}},
    {"/api/v1/tasks/{id}/checklist", {"task"}},
    {"/api/v1/tasks/{id}/checklist/reorder", {"task"}},
    {"/api/v1/tasks/{id}/checklist/{itemId}", {"task", "checklistItem"}},
    {"/api/v1/tasks/{id}/assignments", {"task"}},
    {"/api/v1/assignments/{assignmentId}", {"assignment"}},
    {"/api/v1/reminders/{id}", {"reminder"}},
    {"/api/v1/reminders/{id}/reorder", {"reminder"}},
    {"/api/v1/reminders/{id}/complete", {"reminder"}},
    {"/api/v1/reminders/{id}/reopen", {"reminder"}},
    {"/api/v1/tags/{id}", {"tag"}},
    {"/api/v1/views/{id}", {"view"}},
    {"/api/v1/views/{id}/default", {"view"}},
    {"/api/v1/notifications/{id}/read", {"notification"}},
    {"/api/v1/inbox/{entityType}/{entityPublicId}/acknowledge", {"entityType", "task"}},
    {"/api/v1/inbox/{entityType}/{entityPublicId}/snooze", {"entityType", "task"}},
    {"/api/v1/tasks/{id}/notes", {"task"}},
    {"/api/v1/tasks/{id}/notes/attachments/presign", {"task"}},
    {"/api/v1/tasks/{id}/notes/attachments/{attachmentId}/download", {"task", "taskFile"}},
    {"/api/v1/tasks/{id}/notes/{noteId}", {"task", "taskNote"}},
    {"/api/v1/tasks/{id}/notes/{noteId}/attachments", {"task", "taskNote"}},
    {"/api/v1/tasks/{id}/notes/{noteId}/attachments/{attachmentId}", {"task", "taskNote", "taskFile"}},
    {"/api/v1/reminders/{id}/notes", {"reminder"}},
    {"/api/v1/reminders/{id}/notes/attachments/presign", {"reminder"}},
    {"/api/v1/reminders/{id}/notes/attachments/{attachmentId}/download", {"reminder", "reminderFile"}},
    {"/api/v1/reminders/{id}/notes/{noteId}", {"reminder", "reminderNote"}},
    {"/api/v1/reminders/{id}/notes/{noteId}/attachments", {"reminder", "reminderNote"}},
    {"/api/v1/reminders/{id}/notes/{noteId}/attachments/{attachmentId}", {"reminder", "reminderNote", "reminderFile"}},
    {"/api/v1/assignments/{id}/notes", {"assignment"}},
    {"/api/v1/assignments/{id}/notes/attachments/presign", {"assignment"}},
    {"/api/v1/assignments/{id}/notes/attachments/{attachmentId}/download", {"assignment", "assignmentFile"}},
    {"/api/v1/assignments/{id}/notes/{noteId}", {"assignment", "assignmentNote"}},
    {"/api/v1/assignments/{id}/notes/{noteId}/attachments", {"assignment", "assignmentNote"}},
    {"/api/v1/assignments/{id}/notes/{noteId}/attachments/{attachmentId}", {"assignment", "assignmentNote", "assignmentFile"}},
    {"/api/v1/tasks/{id}/checklist/{itemId}/attachments", {"task", "checklistItem"}},
    {"/api/v1/tasks/{id}/checklist/{itemId}/attachments/presign", {"task", "checklistItem"}},
    {"/api/v1/tasks/{id}/checklist/{itemId}/attachments/{attachmentId}", {"task", "checklistItem", "checklistFile"}},
    {"/api/v1/tasks/{id}/checklist/{itemId}/attachments/{attachmentId}/download", {"task", "checklistItem", "checklistFile"}},
    {"/api/v1/report-schedules/{id}", {"reportSchedule"}},
    {"/api/v1/report-schedules/{id}/run", {"reportSchedule"}},
    {"/api/v1/me/subscription/invoices/{publicId}", {"receipt"}},
    {"/api/v1/me/subscription/invoices/{publicId}/pdf", {"receipt"}},
    {"/api/v1/me/subscription/invoices/{publicId}/pay", {"receipt"}},
    // A provider order's id is the payer's key to its approval page, not an organisation's record.
    {"/sandbox/checkout/{orderId}", {"none"}},
    {"/sandbox/checkout/{orderId}/approve", {"none"}},
    {"/sandbox/checkout/{orderId}/cancel", {"none"}},
    {"/objects/{key}", {"object"}},
    {"/api/v1/invitations/{token}", {"none"}},
    {"/api/v1/auth/social/{provider}", {"none"}},
};

// Compares the whole pattern as the route table spells it, placeholder included; a concrete path
// with a provider's name filled in gives false.
bool answersNotImplemented(const std::string& pattern) { return pattern == "/api/v1/auth/social/{provider}"; }

// The length 8 covers the PNG signature, and 64 filler bytes follow, so the content is 72 bytes.
// It has no chunks, so it passes as a PNG by its start but is not a decodable picture.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\x01');

namespace {

// Each digit takes one draw, so a generator with the same seed gives the same digits again, which
// makes a failing run repeatable.
std::string hexDigits(std::mt19937& random, std::size_t count) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string digits;
  for (std::size_t i = 0; i < count; ++i) digits.push_back(hex[random() % 16]);
  return digits;
}

// A public id in the service's form (a version 4 UUID).
std::string freshId(std::mt19937& random) {
  // The digits are cut into groups of 8-4-4-4-12. Digits 12 and 16 are skipped and replaced by the
  // fixed 4 (version) and 8 (variant), which keeps the result at 36 characters.
  const std::string d = hexDigits(random, 32);
  return d.substr(0, 8) + "-" + d.substr(8, 4) + "-4" + d.substr(13, 3) + "-8" + d.substr(17, 3) + "-" + d.substr(20);
}

// Any status below 300 passes, since some creating routes answer 200 and others 201. On a refusal
// the body is printed, but the read below still runs and throws when there is no publicId string.
std::string dataId(const HttpResponse& r) {
  EXPECT_LT(r.status, 300) << r.body;
  return r.json()["data"]["publicId"].get<std::string>();
}

// The query of a presigned upload address, and its key.
std::pair<std::string, std::string> presignedUpload(Client& owner) {
  // An avatar upload belongs to the caller and needs no record, so an address can be had at any
  // point of the seeding.
  const auto r = owner.post("/api/v1/me/avatar/presign", {{"contentType", "image/png"}});
  EXPECT_EQ(r.status, 200) << r.body;
  const std::string url = r.json()["data"]["uploadUrl"];
  // The query is what follows the first question mark. Without one, npos + 1 wraps to 0 and the
  // whole address would come back as the query.
  return {url.substr(url.find('?') + 1), r.json()["data"]["key"]};
}

// A notification of the caller's own: a reminder whose notice is two seconds away, once sent.
std::string seedNotification(Client& owner) {
  // time_t counts whole seconds, so the real lead can be a little under two seconds.
  const auto at = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) + 2;
  char instant[32];
  // The format ends in a literal Z, so the fields must come from gmtime; local time would shift
  // the notice by the machine's offset.
  std::strftime(instant, sizeof instant, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&at));
  // With the due date in 2099, a notice within the wait has to come from the overriding instant.
  const auto reminder = dataId(owner.post("/api/v1/reminders", taskBody("Notice", {{"dueAtUtc", "2099-01-01T00:00:00Z"},
                                                                                   {"notifyOverride", true},
                                                                                   {"notifyAtUtc", instant}})));
  std::string id;
  // The service sends the notice in its own time, so the list is polled. If the wait runs out, the
  // expectation fails and the id returned is empty.
  EXPECT_TRUE(eventually([&] {
    const auto found = noticesAbout(owner, reminder, "reminder_due");
    if (!found.empty()) id = found[0]["publicId"];
    return !id.empty();
  }));
  return id;
}

// A PNG presigned at `presignPath` and uploaded: the reference that registers it.
Json uploadedPng(Client& owner, const std::string& presignPath) {
  // The declared size is that of the bytes sent below, and the returned reference repeats name,
  // type and size, because registration refuses a reference that differs from the stored object.
  const auto presigned = owner.post(presignPath, {{"filename", "photo.png"}, {"contentType", "image/png"}, {"sizeBytes", kPng.size()}});
  EXPECT_EQ(presigned.status, 200) << presigned.body;
  // The header repeats the type given at presign, as the upload address is bound to it.
  EXPECT_EQ(owner.send("PUT", presigned.json()["data"]["uploadUrl"], kPng, {"Content-Type: image/png"}, true).status, 200);
  return {{"key", presigned.json()["data"]["key"]}, {"filename", "photo.png"}, {"contentType", "image/png"}, {"sizeBytes", kPng.size()}};
}

// A note on the record whose notes are at `notes`, with one file: {note id, file id}.
std::pair<std::string, std::string> seedNote(Client& owner, const std::string& notes) {
  // The presign path is derived from the notes path, so one helper serves tasks, reminders and
  // assignments alike. The file must be uploaded before the note that registers it is posted,
  // which the nested call ensures.
  const auto note = owner.post(notes, {{"body", "<p>Evidence</p>"},
                                       {"attachments", Json::array({uploadedPng(owner, notes + "/attachments/presign")})}});
  EXPECT_EQ(note.status, 201) << note.body;
  return {note.json()["data"]["publicId"], note.json()["data"]["attachments"][0]["publicId"]};
}

// A file of the checklist item whose files are at `files`; its id.
std::string seedChecklistFile(Client& owner, const std::string& files) {
  // Unlike a note, this answers 200 with a list of files, and the first entry is the new one only
  // on an item that had no files before.
  const auto added = owner.post(files, {{"attachments", Json::array({uploadedPng(owner, files + "/presign")})}});
  EXPECT_EQ(added.status, 200) << added.body;
  return added.json()["data"][0]["publicId"];
}

}  // namespace

// The session's user doubles as team member, task assignee and assignment assignee, so no second
// account is needed.
Records seedRecords(Client& owner, const SignedIn& session) {
  Records r{{"tenant", session.tenantPublicId}, {"user", session.userPublicId}, {"none", "not-a-record"},
            {"entityType", "task"}};
  r["tag"] = dataId(owner.post("/api/v1/tags", {{"name", "Urgent"}, {"color", "#d6336c"}}));
  r["view"] = dataId(owner.post("/api/v1/views", {{"scope", "tasks"}, {"name", "Board"}, {"isDefault", true},
                                                  {"config", {{"type", "board"}, {"groupBy", "status"}}}}));
  r["space"] = dataId(owner.post("/api/v1/groups", {{"name", "Space"}}));
  r["team"] = dataId(owner.post("/api/v1/teams", {{"name", "Team"}}));
  // Makes the user a real member of the team, so that the member route's two ids name an existing
  // pair.
  EXPECT_EQ(owner.post("/api/v1/teams/" + r["team"] + "/members", {{"userId", r["user"]}}).status, 200);
  r["task"] = dataId(owner.post("/api/v1/tasks", taskBody("Plan", {{"groupId", r["space"]}, {"teamId", r["team"]},
                                                                    {"assigneeId", r["user"]},
                                                                    {"tagIds", Json::array({r["tag"]})}})));
  r["reminder"] = dataId(owner.post("/api/v1/reminders", taskBody("Call", {{"groupId", r["space"]}})));
  r["checklistItem"] = dataId(owner.post("/api/v1/tasks/" + r["task"] + "/checklist", {{"title", "Step"}}));
  r["assignment"] = dataId(owner.post("/api/v1/tasks/" + r["task"] + "/assignments", {{"assigneeId", r["user"]}}));
  r["notification"] = seedNotification(owner);
  // For "task" and "tasks" this fills "taskNote" and "taskFile". The suffixes must match the kinds
  // named in kIdKinds. std::tie holds references into the map, which stay valid because inserting
  // into a std::map does not move its other elements.
  for (const auto& [kind, segment] : {std::pair<std::string, std::string>{"task", "tasks"}, {"reminder", "reminders"},
                                      {"assignment", "assignments"}}) {
    std::tie(r[kind + "Note"], r[kind + "File"]) = seedNote(owner, "/api/v1/" + segment + "/" + r[kind] + "/notes");
  }
  // The recipient comes from the service's own list of mailable addresses, which must hold at
  // least one entry for the first to be read.
  const auto mailable = owner.get("/api/v1/report-schedules/recipients").json()["data"];
  r["reportSchedule"] = dataId(owner.post("/api/v1/report-schedules", {{"name", "Weekly"}, {"reportType", "tasks"}, {"frequency", "weekly"},
                                                                        {"hour", 8}, {"dayOfWeek", 1}, {"dayOfMonth", nullptr},
                                                                        {"recipients", Json::array({mailable[0]})},
                                                                        {"timezone", "Europe/Madrid"}, {"isActive", true}}));
  // A storage block bought on the free plan leaves the period's receipt pending.
  EXPECT_EQ(owner.post("/api/v1/me/subscription/usage-addons", {{"metric", "storage"}, {"units", 1}}).status, 200);
  // Reads the first receipt listed, so the purchase above has to come before this line.
  r["receipt"] = owner.get("/api/v1/me/subscription/invoices").json()["data"]["items"][0]["publicId"];
  r["checklistFile"] = seedChecklistFile(owner, "/api/v1/tasks/" + r["task"] + "/checklist/" + r["checklistItem"] + "/attachments");
  // The query and the key must come from the same presign answer, since the upload below joins
  // them into one address.
  const auto [query, key] = presignedUpload(owner);
  EXPECT_EQ(owner.send("PUT", "/objects/" + key + "?" + query, kPng, {"Content-Type: image/png"}, true).status, 200);
  r["object"] = key;
  // An upload address of its own: the only signature this organisation can present for an object.
  r["uploadQuery"] = presignedUpload(owner).first;
  return r;
}

// "none" and "entityType" keep the values that seedRecords gives them, so a request built from
// this map differs from a seeded one only in its ids. The object's key is 32 digits without
// dashes, the length presign hands out.
Records unknownRecords(std::mt19937& random) {
  Records r{{"object", hexDigits(random, 32)}, {"none", "not-a-record"}, {"entityType", "task"}};
  for (const char* kind :
       {"tenant", "user", "space", "team", "task", "reminder", "checklistItem", "assignment", "tag", "view",
        "notification", "taskNote", "taskFile", "reminderNote", "reminderFile", "assignmentNote", "assignmentFile",
        "checklistFile", "reportSchedule", "receipt"}) {
    r[kind] = freshId(random);
  }
  return r;
}

// A route without parameters gives an empty list even when the table lacks its pattern, so nullopt
// is left for routes whose ids cannot be filled in. The member route of a team, for instance,
// gives the team's id, then the user's.
std::optional<std::vector<std::string>> pathIds(const Route& route, const Records& records) {
  const auto kinds = kIdKinds.find(route.pattern);
  const auto params = route.params();
  if (params.empty()) return std::vector<std::string>{};
  // A differing count is treated like an unknown pattern, so a parameter added to a known route
  // does not yield a path with values missing. The end() test must come first, as the second one
  // dereferences the iterator.
  if (kinds == kIdKinds.end() || kinds->second.size() != params.size()) return std::nullopt;
  std::vector<std::string> values;
  for (const auto& kind : kinds->second) values.push_back(records.at(kind));
  return values;
}

}  // namespace vorandell::testing
