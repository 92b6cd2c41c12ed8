// The storage file manager: who lists and deletes which files, paging and search, reconciling sizes
// with the stored files, cleaning up uploads never registered, and a limit of 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "http/attachment_support.h"
#include "http/route_records.h"
#include "util/clock.h"

using namespace vorandell::testing;

namespace {

const std::string kFiles = "/api/v1/me/storage/attachments";
const std::string kPurge = "/api/v1/me/storage/purge";

std::string notesOf(const std::string& task) { return "/api/v1/tasks/" + task + "/notes"; }
std::string presignOf(const std::string& task) { return notesOf(task) + "/attachments/presign"; }

// Attaches a file with these bytes to a new note of `task`; its attachment id.
std::string attach(Client& client, const std::string& task, const std::string& filename, const std::string& bytes) {
  const auto ref = uploaded(client, presignOf(task), filename, "application/pdf", bytes);
  const auto r = client.post(notesOf(task), {{"body", ""}, {"attachments", Json::array({ref})}});
  EXPECT_EQ(r.status, 201) << r.body;
  return r.json()["data"]["attachments"][0]["publicId"];
}

Json listed(Client& client, const std::string& query = "") {
  const auto r = client.get(kFiles + query);
  EXPECT_EQ(r.status, 200) << query << " " << r.body;
  return r.json()["data"];
}

std::vector<std::string> idsOf(const Json& page) {
  std::vector<std::string> ids;
  for (const auto& item : page["items"]) ids.push_back(item["publicId"]);
  return ids;
}

std::set<std::string> idSet(Client& client) {
  const auto ids = idsOf(listed(client, "?limit=100"));
  return {ids.begin(), ids.end()};
}

// An organisation (the demo's users, no files of their own yet) whose owner, admin and member each
// uploaded one file, beside another organisation with one file.
struct Uploads : People {
  Client admin{service.baseUrl()};
  std::string task, ownerFile, adminFile, memberFile, strangerFile;

  Uploads() {
    signIn(admin, "admin@example.com");
    EXPECT_EQ(idSet(owner), std::set<std::string>{}) << "the demo's users come without files";
    task = create(owner, "/api/v1/tasks", taskBody("Inspect van", {{"assigneeId", memberSession.userPublicId}}));
    ownerFile = attach(owner, task, "owner.pdf", kPdf);
    adminFile = attach(admin, task, "admin.pdf", kPdf);
    memberFile = attach(member, task, "member.pdf", kPdf + "member");
    strangerFile = attach(stranger, create(stranger, "/api/v1/tasks", taskBody("Theirs")), "theirs.pdf", kPdf);
  }
};

}  // namespace

TEST(StorageManager, EditorsSeeEveryFileOfTheOrganisationOthersOnlyTheirOwnUploads) {
  Uploads u;
  const std::set<std::string> ours = {u.ownerFile, u.adminFile, u.memberFile};
  struct Case {
    std::string who;
    Client& client;
    std::set<std::string> sees;
  };
  const std::vector<Case> cases = {
      {"owner", u.owner, ours},
      {"admin", u.admin, ours},
      {"manager (uploaded nothing here)", u.manager, {}},
      {"member", u.member, {u.memberFile}},
      {"another organisation's owner", u.stranger, {u.strangerFile}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(idSet(c.client), c.sees) << c.who;
    EXPECT_EQ(listed(c.client, "?limit=100")["totalItems"], idsOf(listed(c.client, "?limit=100")).size()) << c.who;
  }

  const auto item = listed(u.member)["items"];
  ASSERT_FALSE(item.empty());
  const auto mine = *std::find_if(item.begin(), item.end(), [&](const Json& i) { return i["publicId"] == u.memberFile; });
  EXPECT_EQ(mine, (Json{{"publicId", u.memberFile}, {"filename", "member.pdf"}, {"contentType", "application/pdf"},
                        {"sizeBytes", kPdf.size() + 6}, {"createdAt", mine["createdAt"]}, {"entityType", "task"},
                        {"entityPublicId", u.task}, {"entityLabel", "Inspect van"}}));
  EXPECT_TRUE(mine["createdAt"].is_string() && mine["createdAt"].get<std::string>().back() == 'Z') << mine;
}

TEST(StorageManager, PurgeDeletesOnlyReachableFilesOnceEachAndFreesTheirBytes) {
  Uploads u;
  const auto size = static_cast<std::int64_t>(kPdf.size());
  const auto before = usedBytes(u.owner);
  const std::string unknown = "00000000-0000-0000-0000-000000000000";

  // A member reaches only their own upload: the owner's, the stranger's and unknown ids are skipped,
  // and an id listed twice counts once.
  const auto byMember = u.member.post(kPurge, {{"attachmentIds", {u.ownerFile, u.memberFile, u.memberFile, u.strangerFile, unknown}}});
  ASSERT_EQ(byMember.status, 200) << byMember.body;
  EXPECT_EQ(byMember.json()["data"], (Json{{"deleted", 1}, {"freedBytes", size + 6}}));
  EXPECT_EQ(usedBytes(u.owner), before - size - 6);
  EXPECT_EQ(idSet(u.owner), (std::set<std::string>{u.ownerFile, u.adminFile}));

  // An administrator reaches the owner's file, never another organisation's.
  const auto byAdmin = u.admin.post(kPurge, {{"attachmentIds", {u.ownerFile, u.ownerFile, u.strangerFile}}});
  EXPECT_EQ(byAdmin.json()["data"], (Json{{"deleted", 1}, {"freedBytes", size}})) << byAdmin.body;
  EXPECT_EQ(idSet(u.owner), (std::set<std::string>{u.adminFile}));
  EXPECT_EQ(idSet(u.stranger), (std::set<std::string>{u.strangerFile}));

  // The file is gone from its note too.
  const auto notes = u.owner.get(notesOf(u.task)).json()["data"];
  for (const auto& note : notes) {
    for (const auto& file : note["attachments"]) EXPECT_NE(file["publicId"], u.ownerFile);
  }
}

TEST(StorageManager, PurgeRemovesTheStoredBytesAfterCommit) {
  People p;
  const auto task = create(p.owner, "/api/v1/tasks", taskBody("Evidence"));
  const auto ref = uploaded(p.owner, presignOf(task), "a.pdf", "application/pdf", kPdf);
  const auto note = p.owner.post(notesOf(task), {{"body", ""}, {"attachments", Json::array({ref})}});
  const std::string id = note.json()["data"]["attachments"][0]["publicId"];
  ASSERT_TRUE(p.storedOnDisk(ref["key"]));
  ASSERT_EQ(p.owner.post(kPurge, {{"attachmentIds", {id}}}).status, 200);
  EXPECT_FALSE(p.storedOnDisk(ref["key"]));
}

TEST(StorageManager, PurgeTakesAtMost500IdsAndOnlyAListOfIds) {
  People p;
  Json ids = Json::array();
  for (int i = 0; i < 500; ++i) ids.push_back("missing-" + std::to_string(i));
  const auto full = p.owner.post(kPurge, {{"attachmentIds", ids}});
  EXPECT_EQ(full.json()["data"], (Json{{"deleted", 0}, {"freedBytes", 0}})) << full.body;

  ids.push_back("missing-500");
  for (const Json& body : {Json{{"attachmentIds", ids}}, Json::object(), Json{{"attachmentIds", "a"}},
                           Json{{"attachmentIds", {1, 2}}}, Json{{"attachmentIds", Json::array()}, {"all", true}}}) {
    const auto r = p.owner.post(kPurge, body);
    EXPECT_EQ(r.status, 400) << body.dump().substr(0, 80);
    EXPECT_FALSE(r.json()["details"].empty()) << r.body;
  }
  EXPECT_TRUE(p.owner.post(kPurge, {{"attachmentIds", ids}}).json()["details"].contains("attachmentIds"));
}

TEST(StorageManager, ListingRefusesParametersOutOfRangeNamingThem) {
  People p;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"?page=-1", "page"},        {"?page=x", "page"},         {"?limit=0", "limit"},
      {"?limit=101", "limit"},     {"?sort=owner", "sort"},     {"?order=up", "order"},
      {"?entityType=note", "entityType"}, {"?search=" + std::string(201, 'a'), "search"},
  };
  for (const auto& [query, field] : cases) {
    const auto r = p.owner.get(kFiles + query);
    EXPECT_EQ(r.status, 400) << query;
    EXPECT_TRUE(r.json()["details"].contains(field)) << query << " " << r.body;
  }
  EXPECT_EQ(p.owner.get(kFiles + "?page=0&limit=100&sort=name&order=asc&entityType=task&search=").status, 200);
}

TEST(StorageManager, PagesOfFilesOfEqualSizeNeitherOverlapNorSkip) {
  People p;
  const auto task = create(p.owner, "/api/v1/tasks", taskBody("Equal"));
  std::vector<std::string> uploaded;
  for (int i = 0; i < 5; ++i) uploaded.push_back(attach(p.owner, task, "same-" + std::to_string(i) + ".pdf", kPdf));
  for (const std::string order : {"desc", "asc"}) {
    std::vector<std::string> paged;
    for (int page = 0; page < 3; ++page) {
      const auto ids = idsOf(listed(p.owner, "?entityType=task&search=same-&limit=2&sort=size&order=" + order +
                                                  "&page=" + std::to_string(page)));
      paged.insert(paged.end(), ids.begin(), ids.end());
    }
    auto expected = uploaded;
    if (order == "desc") std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(paged, expected) << order;
  }
  EXPECT_EQ(listed(p.owner, "?search=same-&limit=2&page=3")["items"], Json::array());
  EXPECT_EQ(listed(p.owner, "?search=same-&limit=2&page=3")["totalItems"], 5);
}

TEST(StorageManager, SearchTakesPercentAndUnderscoreLiterallyAndIgnoresCase) {
  People p;
  const auto task = create(p.owner, "/api/v1/tasks", taskBody("Names"));
  const auto item = create(p.owner, "/api/v1/tasks/" + task + "/checklist", {{"title", "Step"}});
  const auto percent = attach(p.owner, task, "Rate 100% Q1.pdf", kPdf);
  const auto plain = attach(p.owner, task, "rate 1000 q1.pdf", kPdf);
  const auto underscore = attach(p.owner, task, "a_b.pdf", kPdf);
  const auto letter = attach(p.owner, task, "axb.pdf", kPdf);
  const auto step = uploaded(p.owner, "/api/v1/tasks/" + task + "/checklist/" + item + "/attachments/presign", "RATE step.pdf",
                             "application/pdf", kPdf);
  const auto registered = p.owner.post("/api/v1/tasks/" + task + "/checklist/" + item + "/attachments",
                                       {{"attachments", Json::array({step})}});
  ASSERT_EQ(registered.status, 200) << registered.body;
  const std::string stepFile = registered.json()["data"][0]["publicId"];

  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"?search=100%25", {percent}},
      {"?search=a_b", {underscore}},
      {"?search=%25", {percent}},
      {"?search=_", {underscore}},
      {"?search=%20%20RATE%20", {percent, plain, stepFile}},  // trimmed, any case
      {"?search=rate&sort=name&order=asc", {percent, plain, stepFile}},
      {"?search=rate&entityType=task_checklist_item", {stepFile}},
      {"?search=rate&entityType=reminder", {}},
  };
  for (const auto& [query, expected] : cases) {
    auto ids = idsOf(listed(p.owner, query));
    if (query.find("sort=") == std::string::npos) std::sort(ids.begin(), ids.end());
    auto want = expected;
    if (query.find("sort=") == std::string::npos) std::sort(want.begin(), want.end());
    EXPECT_EQ(ids, want) << query;
  }
  const auto stepItem = listed(p.owner, "?entityType=task_checklist_item&search=step")["items"][0];
  EXPECT_EQ(stepItem["entityPublicId"], item);
  EXPECT_EQ(stepItem["entityLabel"], "Step");
  EXPECT_EQ(idsOf(listed(p.owner, "?search=axb")), std::vector<std::string>{letter});
}

TEST(StorageManager, ReconcileRepairsSizesThatDisagreeWithTheStoredFiles) {
  People p;
  const auto task = create(p.owner, "/api/v1/tasks", taskBody("Drift"));
  const auto drifted = uploaded(p.owner, presignOf(task), "drift.pdf", "application/pdf", kPdf);
  const auto missing = uploaded(p.owner, presignOf(task), "missing.pdf", "application/pdf", kPdf);
  ASSERT_EQ(p.owner.post(notesOf(task), {{"body", ""}, {"attachments", Json::array({drifted, missing})}}).status, 201);
  const auto before = usedBytes(p.owner);

  // The stored file changed behind the service's back: 100 bytes now.
  const std::string key = drifted["key"];
  { std::ofstream(p.service.dataDir() / "objects" / key.substr(0, 2) / key, std::ios::binary | std::ios::trunc) << std::string(100, 'x'); }
  const std::string lostKey = missing["key"];
  std::filesystem::remove(p.service.dataDir() / "objects" / lostKey.substr(0, 2) / lostKey);

  for (Client* refused : {&p.manager, &p.member}) EXPECT_EQ(refused->post("/api/v1/me/storage/reconcile").status, 403);
  EXPECT_EQ(usedBytes(p.owner), before) << "a refused reconcile changes nothing";

  const auto r = p.owner.post("/api/v1/me/storage/reconcile", Json::object());
  ASSERT_EQ(r.status, 200) << r.body;
  const auto expected = before - static_cast<std::int64_t>(kPdf.size()) + 100;
  EXPECT_EQ(r.json()["data"], (Json{{"storageBytes", expected}}));
  EXPECT_EQ(usedBytes(p.owner), expected);
  EXPECT_EQ(listed(p.owner, "?search=drift.pdf")["items"][0]["sizeBytes"], 100);
  // A row without its file keeps its size and is reported in the log.
  EXPECT_EQ(listed(p.owner, "?search=missing.pdf")["items"][0]["sizeBytes"], kPdf.size());
  EXPECT_NE(p.service.log().find("has no stored file"), std::string::npos);
}

TEST(StorageManager, CleanupTakesOnlyOldUnregisteredAttachmentUploadsOfTheCallersOrganisation) {
  People p({"--test-clock"});
  const auto task = create(p.owner, "/api/v1/tasks", taskBody("Orphans"));
  const auto strangersTask = create(p.stranger, "/api/v1/tasks", taskBody("Theirs"));
  const auto oldOrphan = uploaded(p.owner, presignOf(task), "old.pdf", "application/pdf", kPdf);
  const auto neverUploaded = presign(p.owner, presignOf(task), "never.pdf", "application/pdf", 10);
  const auto strangersOrphan = uploaded(p.stranger, presignOf(strangersTask), "theirs.pdf", "application/pdf", kPdf);
  const auto registered = attach(p.owner, task, "kept.pdf", kPdf);
  const auto picture = [&](const std::string& path) -> std::string {
    const auto r = p.owner.post(path, {{"contentType", "image/png"}}).json()["data"];
    EXPECT_EQ(putFile(p.owner, r["uploadUrl"], "image/png", kPng).status, 200);
    return r["key"];
  };
  // Neither picture is in use yet: no attachment row and nothing else refers to them.
  const auto avatar = picture("/api/v1/me/avatar/presign");
  const auto logo = picture("/api/v1/tenant/logo/presign");

  // Three hours on, a new upload is between its PUT and its registration.
  Client clock(p.service.baseUrl());
  const auto later = vorandell::util::isoFromSeconds(vorandell::util::nowSeconds() + 3 * 3600);
  ASSERT_EQ(clock.post("/api/v1/test/clock", {{"nowUtc", later}}).status, 200);
  // Access tokens made before the jump have expired by the moved clock.
  signIn(p.owner, "owner@example.com");
  signIn(p.manager, "manager@example.com");
  signIn(p.member, "member@example.com");
  const auto fresh = uploaded(p.owner, presignOf(task), "fresh.pdf", "application/pdf", kPdf);

  const std::string path = "/api/v1/me/storage/cleanup-orphans";
  for (Client* refused : {&p.manager, &p.member}) EXPECT_EQ(refused->post(path, {{"olderThanHours", 2}}).status, 403);
  for (const Json& hours : {Json(0), Json(-1), Json(8761), Json("2"), Json(2.5), Json(nullptr)}) {
    const auto r = p.owner.post(path, {{"olderThanHours", hours}});
    EXPECT_EQ(r.status, 400) << hours;
    EXPECT_TRUE(r.json()["details"].contains("olderThanHours")) << r.body;
  }
  EXPECT_EQ(p.owner.post(path, Json::object()).status, 400);
  // Nothing is that old yet.
  EXPECT_EQ(p.owner.post(path, {{"olderThanHours", 4}}).json()["data"], (Json{{"deleted", 0}, {"bytesFreed", 0}}));

  const auto r = p.owner.post(path, {{"olderThanHours", 2}});
  ASSERT_EQ(r.status, 200) << r.body;
  // The old orphan and the address never uploaded to (no bytes).
  EXPECT_EQ(r.json()["data"], (Json{{"deleted", 2}, {"bytesFreed", kPdf.size()}}));
  EXPECT_FALSE(p.storedOnDisk(oldOrphan["key"]));
  for (const std::string& key : {avatar, logo, fresh["key"].get<std::string>(), strangersOrphan["key"].get<std::string>()}) {
    EXPECT_TRUE(p.storedOnDisk(key)) << key;
  }
  EXPECT_EQ(listed(p.owner, "?search=kept.pdf")["items"][0]["publicId"], registered);
  // The fresh upload still registers; the removed one no longer can.
  EXPECT_EQ(p.owner.post(notesOf(task), {{"body", ""}, {"attachments", Json::array({fresh})}}).status, 201);
  EXPECT_EQ(p.owner.post(notesOf(task), {{"body", ""}, {"attachments", Json::array({oldOrphan})}}).status, 400);
  EXPECT_EQ(p.owner.post(notesOf(task),
                         {{"body", ""}, {"attachments", Json::array({uploadRef(neverUploaded, "never.pdf", "application/pdf", 10)})}})
                .status,
            400);
}

TEST(StorageManager, ALimitOfZeroRefusesEveryUploadAndOnlyANegativeOneIsUnlimited) {
  struct Case {
    std::string baseMb;
    std::int64_t effectiveMb;
    long presignStatus;
  };
  for (const auto& c : std::vector<Case>{{"0", 0, 413}, {"-1", -1, 200}, {"1", 1, 200}}) {
    People p({"--storage-base-mb", c.baseMb});
    const auto summary = p.owner.get("/api/v1/me/storage").json()["data"];
    EXPECT_EQ(summary["effectiveMb"], c.effectiveMb) << c.baseMb;
    EXPECT_EQ(summary["baseMb"], c.effectiveMb) << c.baseMb;
    const auto task = create(p.owner, "/api/v1/tasks", taskBody("Limit"));
    const auto r = p.owner.post(presignOf(task), {{"filename", "a.pdf"}, {"contentType", "application/pdf"}, {"sizeBytes", 1}});
    EXPECT_EQ(r.status, c.presignStatus) << c.baseMb << " " << r.body;
    if (c.presignStatus == 413) {
      EXPECT_EQ(r.json()["errorCode"], "STORAGE_QUOTA_EXCEEDED");
    }
  }
}

TEST(StorageManager, TheSummaryListsKindsInTheFixedOrder) {
  People p;
  const auto task = create(p.owner, "/api/v1/tasks", taskBody("Kinds"));
  const auto reminder = create(p.owner, "/api/v1/reminders", taskBody("Kinds"));
  attach(p.owner, task, "t.pdf", kPdf);
  const auto ref = uploaded(p.owner, "/api/v1/reminders/" + reminder + "/notes/attachments/presign", "r.pdf",
                            "application/pdf", kPdf);
  ASSERT_EQ(p.owner.post("/api/v1/reminders/" + reminder + "/notes", {{"body", ""}, {"attachments", Json::array({ref})}}).status, 201);
  std::vector<std::string> kinds;
  const auto summary = p.owner.get("/api/v1/me/storage").json()["data"];
  for (const auto& entry : summary["breakdown"]) kinds.push_back(entry["entityType"]);
  const std::vector<std::string> order = {"task", "reminder", "task_assignment", "task_checklist_item"};
  std::vector<std::string> expected;
  std::copy_if(order.begin(), order.end(), std::back_inserter(expected),
               [&](const std::string& k) { return std::find(kinds.begin(), kinds.end(), k) != kinds.end(); });
  EXPECT_EQ(kinds, expected);
  EXPECT_GE(kinds.size(), 2u) << summary;
}
