// Attachment uploads: what presign and registration accept, the storage limit, download names,
// and files leaving with whatever they were attached to.
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <ctime>
#include <functional>
#include <set>
#include <thread>

#include "http/attachment_support.h"
#include "http/route_records.h"

using namespace vorandell::testing;

namespace {

std::string notesOf(const std::string& task) { return "/api/v1/tasks/" + task + "/notes"; }
// Files for a task are presigned below its notes path, and notesOf for the same task is where they
// are registered.
std::string presignOf(const std::string& task) { return notesOf(task) + "/attachments/presign"; }

// Used only to explain a failed expectation.
std::string detailsOf(const HttpResponse& r) { return r.json()["details"].dump(); }

}  // namespace

// Each case is a note that would be accepted but for its attachments, and the answer must name the
// faulty entry by its index: when one key is given twice, the second entry, attachments[1], is the
// one refused.
TEST(Attachments, RegistrationAcceptsOnlyTheCallersOwnUploadsForThisRecordOnce) {
  People p;
  // The member is made the assignee so that they can presign for this task themselves. That leaves
  // the uploader as the only thing wrong in the case of another user's upload.
  const auto task = create(p.owner, "/api/v1/tasks", taskBody("Inspect van", {{"assigneeId", p.memberSession.userPublicId}}));
  const auto other = create(p.owner, "/api/v1/tasks", taskBody("Other"));
  const auto strangersTask = create(p.stranger, "/api/v1/tasks", taskBody("Theirs"));
  const auto item = create(p.owner, "/api/v1/tasks/" + task + "/checklist", {{"title", "Step"}});

  // This first file is registered for good. It serves the case of a key registered already, and is
  // the one note and the one size still counted after the refusals.
  const auto registered = uploaded(p.owner, presignOf(task), "a.pdf", "application/pdf", kPdf);
  ASSERT_EQ(p.owner.post(notesOf(task), {{"body", "<p>first</p>"}, {"attachments", Json::array({registered})}}).status, 201);
  // Stays unregistered through all the refused cases, so it can be registered at the end to show
  // that they did not use it up.
  const auto fresh = uploaded(p.owner, presignOf(task), "b.pdf", "application/pdf", kPdf);
  // Presigned but never sent, so its key is known to the service while no object is stored under
  // it.
  const auto notUploaded = presign(p.owner, presignOf(task), "c.pdf", "application/pdf", 10);
  const auto avatar = p.owner.post("/api/v1/me/avatar/presign", {{"contentType", "image/png"}}).json()["data"];
  // The avatar is really uploaded, so its refusal as an attachment is due to what it was presigned
  // for, not to a missing object.
  ASSERT_EQ(putFile(p.owner, avatar["uploadUrl"], "image/png", kPng).status, 200);
  const auto size = static_cast<std::int64_t>(kPdf.size());
  // Takes the reference by value, so each case changes its own copy and the original stays sound.
  const auto withField = [](Json ref, const std::string& name, const Json& value) {
    ref[name] = value;
    return ref;
  };

  struct Case {
    std::string what;
    Json attachments;
    std::string field;  // the detail that must name the problem
  };
  // The uploads inside the list run while it is being built, before the first case is posted.
  // Changes to size are tried in both directions, and the blocked ending is in capitals to show
  // that case does not matter.
  const std::vector<Case> cases = {
      {"another organisation's upload", Json::array({uploaded(p.stranger, presignOf(strangersTask), "s.pdf", "application/pdf", kPdf)}),
       "attachments[0].key"},
      {"an upload for another task", Json::array({uploaded(p.owner, presignOf(other), "o.pdf", "application/pdf", kPdf)}),
       "attachments[0].key"},
      {"another user's upload for this task", Json::array({uploaded(p.member, presignOf(task), "m.pdf", "application/pdf", kPdf)}),
       "attachments[0].key"},
      {"an upload for one of the task's checklist items",
       Json::array({uploaded(p.owner, "/api/v1/tasks/" + task + "/checklist/" + item + "/attachments/presign", "i.pdf",
                             "application/pdf", kPdf)}),
       "attachments[0].key"},
      {"a picture upload (avatar)", Json::array({Json{{"key", avatar["key"]}, {"filename", "a.png"}, {"contentType", "image/png"},
                                                  {"sizeBytes", kPng.size()}}}),
       "attachments[0].key"},
      {"a key that exists nowhere", Json::array({withField(fresh, "key", std::string(32, 'a'))}), "attachments[0].key"},
      {"an address never uploaded to", Json::array({uploadRef(notUploaded, "c.pdf", "application/pdf", 10)}), "attachments[0].key"},
      {"a key registered already", Json::array({registered}), "attachments[0].key"},
      {"the same key twice", Json::array({fresh, fresh}), "attachments[1].key"},
      {"a smaller size than stored", Json::array({withField(fresh, "sizeBytes", size - 100)}), "attachments[0].sizeBytes"},
      {"a larger size than stored", Json::array({withField(fresh, "sizeBytes", size + 1)}), "attachments[0].sizeBytes"},
      {"another type than stored", Json::array({withField(fresh, "contentType", "text/plain")}), "attachments[0].contentType"},
      {"a blocked name", Json::array({withField(fresh, "filename", "run.EXE")}), "attachments[0].filename"},
      {"a name with a line break", Json::array({withField(fresh, "filename", "a\r\nb.pdf")}), "attachments[0].filename"},
      {"a reference that is not an object", Json::array({"key"}), "attachments[0]"},
      {"no list", Json("not a list"), "attachments"},
  };
  for (const auto& c : cases) {
    // The body is valid, so a 400 can only come from the attachments.
    const auto r = p.owner.post(notesOf(task), {{"body", "<p>x</p>"}, {"attachments", c.attachments}});
    EXPECT_EQ(r.status, 400) << c.what << " " << r.body;
    EXPECT_TRUE(r.json()["details"].contains(c.field)) << c.what << " " << detailsOf(r);
  }
  // Nothing of the refused requests was kept.
  EXPECT_EQ(p.owner.get(notesOf(task)).json()["data"].size(), 1u);
  // Only the first file counts; the objects uploaded for the refused cases are stored but not
  // registered, and take nothing from the limit.
  EXPECT_EQ(usedBytes(p.owner), size);

  // The sound reference registers with the stored object's size and type, its name trimmed.
  const auto r = p.owner.post(notesOf(task), {{"body", ""}, {"attachments", Json::array({withField(fresh, "filename", "  b.pdf ")})}});
  // An empty body does not stop a note that brings a file.
  ASSERT_EQ(r.status, 201) << r.body;
  EXPECT_EQ(r.json()["data"]["attachments"][0]["filename"], "b.pdf");
  EXPECT_EQ(r.json()["data"]["attachments"][0]["sizeBytes"], size);
  EXPECT_EQ(r.json()["data"]["attachments"][0]["contentType"], "application/pdf");
  // Two registered files of the same content are counted twice.
  EXPECT_EQ(usedBytes(p.owner), 2 * size);
}

TEST(Attachments, PresignChecksNameTypeAndSize) {
  People p;
  const auto task = create(p.owner, "/api/v1/tasks", taskBody("Files"));
  struct Case {
    Json body;
    std::string field;  // empty: accepted
  };
  // The parameters are Json rather than strings and numbers, so that a case can send the wrong
  // type, such as the size as the string "10".
  const auto body = [](const Json& name, const Json& type, const Json& size) {
    return Json{{"filename", name}, {"contentType", type}, {"sizeBytes", size}};
  };
  // The size limit is tried from both sides: 26214400 bytes (25 times 1048576) pass and one byte
  // more fails, as 1 passes and 0 fails. Blocked endings are found whatever their case and behind
  // a folder in the name, while a leading dot or a double ending is no reason to refuse. A field
  // that is not known is refused under its own name.
  const std::vector<Case> cases = {
      {body("photo.webp", "image/webp", 1), ""},
      {body("Scan.PDF", "Application/PDF; charset=binary", 26214400), ""},
      {body(".bashrc", "text/plain", 10), ""},
      {body("backup.tar.gz", "application/gzip", 10), ""},
      {body("voice-note-1765432100000.webm", "audio/webm", 10), ""},
      {body("SETUP.EXE", "application/pdf", 10), "filename"},
      {body("dir/evil.sh", "text/plain", 10), "filename"},
      {body("C:\\x\\tool.Ps1", "text/plain", 10), "filename"},
      {body("a\nb.pdf", "application/pdf", 10), "filename"},
      {body(std::string(256, 'n'), "application/pdf", 10), "filename"},
      {body("   ", "application/pdf", 10), "filename"},
      {body("page.html", "text/html", 10), "contentType"},
      {body("anim.gif", "image/gif", 10), "contentType"},
      {body("svg.svg", "image/svg+xml", 10), "contentType"},
      {body("a.pdf", "", 10), "contentType"},
      {body("a.pdf", "application/pdf", 0), "sizeBytes"},
      {body("a.pdf", "application/pdf", 26214401), "sizeBytes"},
      {body("a.pdf", "application/pdf", "10"), "sizeBytes"},
      {{{"filename", "a.pdf"}, {"contentType", "application/pdf"}}, "sizeBytes"},
      {{{"filename", "a.pdf"}, {"contentType", "application/pdf"}, {"sizeBytes", 1}, {"extra", 1}}, "extra"},
  };
  for (const auto& c : cases) {
    const auto r = p.owner.post(presignOf(task), c.body);
    // Acceptance also checks the key's length, 32 characters, the same that unknownRecords uses
    // for an object that does not exist.
    if (c.field.empty()) {
      EXPECT_EQ(r.status, 200) << c.body.dump() << " " << r.body;
      EXPECT_EQ(r.json()["data"]["key"].get<std::string>().size(), 32u);
    } else {
      EXPECT_EQ(r.status, 400) << c.body.dump();
      EXPECT_TRUE(r.json()["details"].contains(c.field)) << c.body.dump() << " " << detailsOf(r);
    }
  }
  // The address carries the type as normalised, so the upload must declare exactly that type.
  const auto normalised = p.owner.post(presignOf(task), body("Scan.PDF", "Application/PDF; charset=binary", 10));
  // The type is in lower case with its charset dropped. The ampersand in the searched text shows
  // that the type ends there and no parameter was kept.
  EXPECT_NE(normalised.json()["data"]["uploadUrl"].get<std::string>().find("type=application%2Fpdf&"), std::string::npos);
}

TEST(Attachments, TheUploadAddressBindsTypeAndSizeAndARegisteredFileCannotBeReplaced) {
  People p;
  const auto task = create(p.owner, "/api/v1/tasks", taskBody("Photos"));
  // 272 bytes, 200 more than kPng, so that kPng can serve below as a valid but smaller
  // replacement.
  const std::string photo = kPng + std::string(200, '\x02');
  const auto size = static_cast<std::int64_t>(photo.size());
  const auto addr = presign(p.owner, presignOf(task), "photo.png", "image/png", size);
  // This client never signs in: the address alone has to carry the right to upload.
  Client browser(p.service.baseUrl());

  // The refused uploads come first and go to the same address that succeeds later, which shows
  // that a failed attempt does not use it up.
  EXPECT_EQ(putFile(browser, addr.uploadUrl, "image/webp", photo).status, 403);           // another type
  EXPECT_EQ(putFile(browser, addr.uploadUrl, "image/png", photo + "x").status, 413);      // over the size
  // The declared type matches the address and the size is within the limit, so the refusal comes
  // from the content itself.
  EXPECT_EQ(putFile(browser, addr.uploadUrl, "image/png", "<svg onload=alert(1)>").status, 415);  // not a PNG
  std::string forged = addr.uploadUrl;
  // The 4 skips "max=", and only the digits after it are replaced: 272 becomes 2720. The signature
  // covers the limit, so the changed address is refused.
  forged.replace(forged.find("max=") + 4, std::to_string(size).size(), std::to_string(size * 10));
  EXPECT_EQ(putFile(browser, forged, "image/png", photo).status, 403);                    // a raised limit

  // The untouched address still works after four refusals.
  ASSERT_EQ(putFile(browser, addr.uploadUrl, "image/png", photo).status, 200);
  ASSERT_EQ(p.owner.post(notesOf(task), {{"body", ""}, {"attachments", Json::array({uploadRef(addr, "photo.png", "image/png", size)})}})
                .status,
            201);
  // Rewriting it (smaller, then a different file) would change what is counted: refused.
  const auto again = putFile(browser, addr.uploadUrl, "image/png", kPng);
  // The type, size and signature are all in order, so this is a 409 and not a 403: what stands in
  // the way is that the file is registered.
  EXPECT_EQ(again.status, 409);
  EXPECT_EQ(again.json()["errorCode"], "OBJECT_REGISTERED");
}

TEST(Attachments, TheStorageLimitRefusesAtPresignAndAtRegistrationAndCountsOnlyRegisteredFiles) {
  // The service starts with a limit of one megabyte, 1048576 bytes, so that small files can reach
  // it.
  People p({"--storage-base-mb", "1"});
  const auto task = create(p.owner, "/api/v1/tasks", taskBody("Big files"));
  // 716800 bytes: one such file fits under the limit, while two need 1433600 and do not.
  const std::string big(700 * 1024, 'b');
  // Presign and registration must refuse in the same way, so both go through this check; the
  // details are returned for the cases that compare the numbers.
  const auto quotaOf = [](const HttpResponse& r) {
    EXPECT_EQ(r.status, 413) << r.body;
    EXPECT_EQ(r.json()["errorCode"], "STORAGE_QUOTA_EXCEEDED");
    return r.json()["details"];
  };

  // One file larger than the whole limit is refused before anything is uploaded.
  const auto tooBig = quotaOf(p.owner.post(presignOf(task), {{"filename", "x.pdf"}, {"contentType", "application/pdf"},
                                                             {"sizeBytes", 2 * 1048576}}));
  // The bytes required are those still lacking: used plus asked minus the limit, here 0 + 2097152
  // - 1048576 = 1048576.
  EXPECT_EQ(tooBig, (Json{{"usedBytes", 0}, {"limitBytes", 1048576}, {"requiredBytes", 1048576}}));

  // Two uploads that each fit: both presign and upload, since unregistered files count for nothing.
  const auto first = uploaded(p.owner, presignOf(task), "one.pdf", "application/pdf", big);
  const auto second = uploaded(p.owner, presignOf(task), "two.pdf", "application/pdf", big);
  // Both files are stored by now, yet neither counts until it is registered.
  EXPECT_EQ(usedBytes(p.owner), 0);
  const auto note = p.owner.post(notesOf(task), {{"body", "<p>one</p>"}, {"attachments", Json::array({first})}});
  ASSERT_EQ(note.status, 201);
  const auto details = quotaOf(p.owner.post(notesOf(task), {{"body", "<p>two</p>"}, {"attachments", Json::array({second})}}));
  const std::int64_t used = 700 * 1024;
  // With the first file registered, 716800 + 716800 - 1048576 leaves 385024 bytes lacking.
  EXPECT_EQ(details, (Json{{"usedBytes", used}, {"limitBytes", 1048576}, {"requiredBytes", 2 * used - 1048576}}));
  EXPECT_EQ(p.owner.get(notesOf(task)).json()["data"].size(), 1u);  // the refused note was not kept
  // Presign counts the registered file as well: 716800 + 409600 = 1126400 is over the limit,
  // although 400 KiB alone would fit.
  quotaOf(p.owner.post(presignOf(task), {{"filename", "x.pdf"}, {"contentType", "application/pdf"}, {"sizeBytes", 400 * 1024}}));

  // Removing the first note frees its bytes: the second file now registers.
  const std::string noteId = note.json()["data"]["publicId"];
  // The second upload was refused at registration but stays stored, so it can be registered below
  // without being sent again.
  ASSERT_EQ(p.owner.del(notesOf(task) + "/" + noteId).status, 200);
  EXPECT_EQ(usedBytes(p.owner), 0);
  EXPECT_EQ(p.owner.post(notesOf(task), {{"body", "<p>two</p>"}, {"attachments", Json::array({second})}}).status, 201);

  const auto summary = p.owner.get("/api/v1/me/storage").json()["data"];
  // The whole answer is compared, so the first file, whose note is gone, must be missing from the
  // total, the count and the breakdown alike.
  EXPECT_EQ(summary, (Json{{"usedBytes", used}, {"effectiveMb", 1}, {"baseMb", 1}, {"addonMb", 0}, {"attachmentCount", 1},
                           {"breakdown", {{{"entityType", "task"}, {"bytes", used}, {"count", 1}}}}}));
}

TEST(Attachments, TwoRegistrationsCrossingTheLimitTogetherLeaveExactlyOneRefused) {
  People p({"--storage-base-mb", "1"});
  const auto task = create(p.owner, "/api/v1/tasks", taskBody("Race"));
  const std::string big(700 * 1024, 'r');
  // Both files are uploaded before the threads start, so registration is the only step that races.
  const Json refs[] = {uploaded(p.owner, presignOf(task), "a.pdf", "application/pdf", big),
                       uploaded(p.owner, presignOf(task), "b.pdf", "application/pdf", big)};
  // Each thread gets a client of its own. Both sign in as the same user, because registration
  // accepts only the caller's own uploads and both files are the owner's.
  Client second(p.service.baseUrl());
  signIn(second, "owner@example.com");
  Client* clients[] = {&p.owner, &second};
  long statuses[2] = {0, 0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 2; ++i) {
    // The index is captured by value, since the loop changes it while the threads run. Each thread
    // writes its own element of statuses, so no lock is needed, and the results are read only
    // after both joins.
    threads.emplace_back([&, i] {
      statuses[i] = clients[i]->post(notesOf(task), {{"body", ""}, {"attachments", Json::array({refs[i]})}}).status;
    });
  }
  for (auto& t : threads) t.join();
  // Either request may win, so the statuses are compared without regard to order.
  std::multiset<long> seen(std::begin(statuses), std::end(statuses));
  EXPECT_EQ(seen, (std::multiset<long>{201, 413}));
  // The total confirms that just one of the two files was counted.
  EXPECT_EQ(usedBytes(p.owner), 700 * 1024);
}

TEST(Attachments, DownloadsNameTheFileForEveryBrowserAndNothingElse) {
  People p({"--test-clock"});
  const auto task = create(p.owner, "/api/v1/tasks", taskBody("Names"));
  // The name mixes quotes, which would end a quoted header value, with letters and a dash outside
  // ASCII.
  const std::string name = "Presupuesto \"final\" año – Ωmega.pdf";
  const auto ref = uploaded(p.owner, presignOf(task), name, "application/pdf", kPdf);
  const auto note = p.owner.post(notesOf(task), {{"body", ""}, {"attachments", Json::array({ref})}}).json()["data"];
  // The download path holds the file's id but not its note's, as it hangs directly below the
  // task's notes.
  const std::string base = notesOf(task) + "/attachments/" + note["attachments"][0]["publicId"].get<std::string>() + "/download";
  Client browser(p.service.baseUrl());
  // Each call asks for a new signed address, so a test can alter one without touching another.
  const auto fetch = [&](const std::string& query) {
    const auto r = p.owner.get(base + query);
    EXPECT_EQ(r.status, 200) << query << " " << r.body;
    return r.json()["data"]["downloadUrl"].get<std::string>();
  };

  // The name's UTF-8 bytes are percent-encoded one by one: a quote is %22, the ñ takes two bytes
  // (%C3%B1) and the dash three (%E2%80%93).
  const std::string encoded = "filename*=UTF-8''Presupuesto%20%22final%22%20a%C3%B1o%20%E2%80%93%20%CE%A9mega.pdf";
  // A case without a disposition expects the header to be absent, not empty.
  struct Case {
    std::string query;
    std::optional<std::string> disposition;
  };
  // The plain file name is the fallback for browsers that ignore the encoded one. Each quote and
  // each character outside ASCII becomes a single underscore there, however many bytes it takes:
  // "año" turns into "a_o".
  for (const auto& c : std::vector<Case>{
           {"?disposition=attachment", "attachment; filename=\"Presupuesto _final_ a_o _ _mega.pdf\"; " + encoded},
           {"?disposition=inline", "inline; filename=\"Presupuesto _final_ a_o _ _mega.pdf\"; " + encoded},
           {"", std::nullopt}}) {
    // The stored file is fetched by a client without a session, so the signed address has to be
    // enough.
    const auto got = browser.send("GET", fetch(c.query), "", {}, true);
    ASSERT_EQ(got.status, 200) << c.query;
    EXPECT_EQ(got.body, kPdf);
    EXPECT_EQ(got.header("content-type"), "application/pdf");
    EXPECT_EQ(got.header("x-content-type-options"), "nosniff");
    EXPECT_EQ(got.header("content-disposition"), c.disposition) << c.query;
  }
  EXPECT_EQ(p.owner.get(base + "?disposition=evil").status, 400);

  // The name and disposition are part of the signature; an address lives five minutes.
  std::string altered = fetch("?disposition=attachment");
  // 22 is the length of "disposition=attachment", so exactly that parameter is exchanged and the
  // rest of the address stays as signed.
  altered.replace(altered.find("disposition=attachment"), 22, "disposition=inline");
  EXPECT_EQ(browser.send("GET", altered, "", {}, true).status, 403);
  // Fetched before the clock is moved, so the jump below carries it past its lifetime.
  const auto url = fetch("?disposition=attachment");
  Client clock(p.service.baseUrl());
  // Ten minutes ahead, twice the five that an address lives.
  const auto later = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) + 600;
  char instant[32];
  std::strftime(instant, sizeof instant, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&later));
  ASSERT_EQ(clock.post("/api/v1/test/clock", {{"nowUtc", instant}}).status, 200);
  const auto expired = browser.send("GET", url, "", {}, true);
  EXPECT_EQ(expired.status, 403);
  // An altered address and an expired one both give 403; the error code tells them apart.
  EXPECT_EQ(expired.json()["errorCode"], "URL_EXPIRED");
}

TEST(Attachments, FilesLeaveWithTheAttachmentNoteOrRecordTheyBelongTo) {
  People p;
  struct Setup {
    // The delete path may hold placeholders, because the ids of the note and the file exist only
    // after registration.
    std::string presignPath, registerPath;  // where the file is presigned and registered (a note or a checklist item)
    std::string deletePath;                 // what is deleted; "{attachment}" and "{note}" are filled in
  };
  const auto task = [&] { return create(p.owner, "/api/v1/tasks", taskBody("Owner")); };
  // Each case is a function, called only when its turn comes, so a single case's records and file
  // are in play at a time.
  std::vector<std::pair<std::string, std::function<Setup()>>> cases = {
      {"the attachment", [&] {
         const auto t = task();
         return Setup{presignOf(t), notesOf(t), notesOf(t) + "/{note}/attachments/{attachment}"};
       }},
      {"the note", [&] {
         const auto t = task();
         return Setup{presignOf(t), notesOf(t), notesOf(t) + "/{note}"};
       }},
      {"the task", [&] {
         const auto t = task();
         return Setup{presignOf(t), notesOf(t), "/api/v1/tasks/" + t};
       }},
      {"the reminder", [&] {
         const auto r = create(p.owner, "/api/v1/reminders", taskBody("Owner"));
         const auto notes = "/api/v1/reminders/" + r + "/notes";
         return Setup{notes + "/attachments/presign", notes, "/api/v1/reminders/" + r};
       }},
      {"the assignment", [&] {
         // The assignment needs a task to hang on, but only the assignment is deleted, so its
         // files must go without the task's going.
         const auto a = create(p.owner, "/api/v1/tasks/" + task() + "/assignments", {{"assigneeId", p.memberSession.userPublicId}});
         const auto notes = "/api/v1/assignments/" + a + "/notes";
         return Setup{notes + "/attachments/presign", notes, "/api/v1/assignments/" + a};
       }},
      {"the checklist item's attachment", [&] {
         const auto t = task();
         const auto files = "/api/v1/tasks/" + t + "/checklist/" + create(p.owner, "/api/v1/tasks/" + t + "/checklist", {{"title", "S"}}) + "/attachments";
         return Setup{files + "/presign", files, files + "/{attachment}"};
       }},
      {"the checklist item", [&] {
         const auto t = task();
         const auto item = "/api/v1/tasks/" + t + "/checklist/" + create(p.owner, "/api/v1/tasks/" + t + "/checklist", {{"title", "S"}});
         return Setup{item + "/attachments/presign", item + "/attachments", item};
       }},
  };
  // This task outlives the cases; it is there so that an attachment request can be made after the
  // case's own record is gone.
  const auto other = task();
  for (const auto& [what, make] : cases) {
    const auto s = make();
    const auto ref = uploaded(p.owner, s.presignPath, "evidence.pdf", "application/pdf", kPdf);
    // Notes take a body and return their files inside the note, while checklist items take only
    // the list and return it directly. The end of the path decides which form is sent and read.
    const bool onNote = s.registerPath.ends_with("/notes");
    const auto reg = p.owner.post(s.registerPath, onNote ? Json{{"body", ""}, {"attachments", Json::array({ref})}} : Json{{"attachments", Json::array({ref})}});
    ASSERT_LT(reg.status, 300) << what << " " << reg.body;
    const Json registered = onNote ? reg.json()["data"]["attachments"][0] : reg.json()["data"][0];
    const std::string key = ref["key"];
    // Without this check, a file that was never stored would pass for one that was removed.
    ASSERT_TRUE(p.storedOnDisk(key)) << what;
    // The exact total holds only because each earlier case gave back all it used.
    EXPECT_EQ(usedBytes(p.owner), static_cast<std::int64_t>(kPdf.size())) << what;

    std::string target = s.deletePath;
    // 6 and the 12 below are the lengths of the two placeholders. A path without them, such as the
    // task's, is used as it is.
    if (const auto at = target.find("{note}"); at != std::string::npos) target.replace(at, 6, reg.json()["data"]["publicId"].get<std::string>());
    if (const auto at = target.find("{attachment}"); at != std::string::npos) target.replace(at, 12, registered["publicId"].get<std::string>());
    ASSERT_EQ(p.owner.del(target).status, 200) << what;

    EXPECT_EQ(usedBytes(p.owner), 0) << what;
    // The bytes go once the deletion has committed; deletions made elsewhere (a task's) are
    // swept by the next attachment request.
    presign(p.owner, presignOf(other), "next.pdf", "application/pdf", 1);
    // The bytes themselves must be gone by now, not just the count, which was already zero before
    // the request above.
    EXPECT_FALSE(p.storedOnDisk(key)) << what;
  }
}

TEST(Attachments, ChecklistItemFilesAreAddedByThoseWhoDocumentTheItemAndReadByEveryParticipant) {
  People p;
  const auto task = create(p.manager, "/api/v1/tasks", taskBody("Audit"));
  const auto checklist = "/api/v1/tasks/" + task + "/checklist";
  const auto mine = create(p.manager, checklist, {{"title", "Mine"}});
  const auto notMine = create(p.manager, checklist, {{"title", "Not mine"}});
  // Only the first item is given to the member. The second belongs to the same task, which
  // separates rights on an item from access to the task.
  ASSERT_EQ(p.manager.patch(checklist + "/" + mine, {{"assigneeIds", Json::array({p.memberSession.userPublicId})}}).status, 200);
  const auto files = [&](const std::string& item) { return checklist + "/" + item + "/attachments"; };

  const auto ref = uploaded(p.member, files(mine) + "/presign", "done.pdf", "application/pdf", kPdf);
  const auto added = p.member.post(files(mine), {{"attachments", Json::array({ref})}});
  ASSERT_EQ(added.status, 200) << added.body;
  ASSERT_EQ(added.json()["data"].size(), 1u);
  const std::string attachment = added.json()["data"][0]["publicId"];
  // The whole object is compared, so an extra field, such as the storage key, would fail the test.
  EXPECT_EQ(added.json()["data"][0], (Json{{"publicId", attachment}, {"filename", "done.pdf"}, {"contentType", "application/pdf"},
                                          {"sizeBytes", kPdf.size()}}));

  // Not the member's item: no upload address, and nothing removed.
  const auto refused = p.member.post(files(notMine) + "/presign", {{"filename", "x.pdf"}, {"contentType", "application/pdf"}, {"sizeBytes", 10}});
  // The refusal comes at presign already, so the member gets no address to upload to.
  EXPECT_EQ(refused.status, 403);
  // The manager reads it; another organisation finds nothing.
  EXPECT_EQ(p.manager.get(files(mine) + "/" + attachment + "/download?disposition=inline").status, 200);
  // Another organisation gets 404, not 403, as if the task did not exist.
  EXPECT_EQ(p.stranger.get(files(mine) + "/" + attachment + "/download").status, 404);
  // The file exists and the member may read it, but not under an item it does not belong to: the
  // ids in the path have to match each other.
  EXPECT_EQ(p.member.get(files(notMine) + "/" + attachment + "/download").status, 404);
  // The item lists its files.
  const auto items = p.manager.get(checklist);
  ASSERT_EQ(items.status, 200) << items.body;
  const auto listed = items.json()["data"];
  // Searched by id, so the test does not depend on the order in which the items are listed.
  const auto item = std::find_if(listed.begin(), listed.end(), [&](const Json& i) { return i["publicId"] == mine; });
  // Has to be an ASSERT, since the next line dereferences the iterator.
  ASSERT_NE(item, listed.end());
  // The list must show the file just as registration returned it.
  EXPECT_EQ((*item)["attachments"], added.json()["data"]);
  EXPECT_EQ(p.member.del(files(mine) + "/" + attachment).status, 200);
  // Deleting again finds nothing, so the first deletion really removed it.
  EXPECT_EQ(p.member.del(files(mine) + "/" + attachment).status, 404);
}

TEST(Attachments, ATaskAndItsInboxEntryCountTheFilesOfItsNotesAndWhichOfThemAreVoiceNotes) {
  People p;
  const auto task = create(p.manager, "/api/v1/tasks", taskBody("Counted"));
  const auto notes = "/api/v1/tasks/" + task + "/notes";
  // Files first, voice notes second; a voice note is counted in both numbers.
  const auto pairOf = [](const Json& item) {
    return std::pair{item["attachmentCount"].get<int>(), item["voiceNoteCount"].get<int>()};
  };
  // Reads the counts from the task and from its inbox entry and expects them to agree, so each
  // comparison below covers both.
  const auto counts = [&] {
    const auto r = p.manager.get("/api/v1/tasks/" + task);
    EXPECT_EQ(r.status, 200) << r.body;
    Json entry;
    std::string cursor;
    // Follows the cursor until the entry turns up. The bound of 20 pages of 100 entries ends the
    // loop even if the cursor never runs out.
    for (int pages = 0; entry.is_null() && pages < 20; ++pages) {
      const auto inbox = p.manager.get("/api/v1/inbox?bucket=all&limit=100" + (cursor.empty() ? "" : "&cursor=" + cursor));
      EXPECT_EQ(inbox.status, 200) << inbox.body;
      const auto page = inbox.json()["data"];
      for (const auto& e : page["items"]) {
        if (e["entityPublicId"] == task) entry = e;
      }
      if (page["nextCursor"].is_null()) break;
      cursor = page["nextCursor"];
    }
    EXPECT_FALSE(entry.is_null()) << "the task is missing from the inbox";
    // The lambda returns a value, so ASSERT cannot be used in it. No real count is negative, so
    // this pair makes the caller's comparison fail too.
    if (entry.is_null()) return std::pair{-1, -1};
    EXPECT_EQ(pairOf(entry), pairOf(r.json()["data"])) << "the inbox entry and the task disagree";
    return pairOf(r.json()["data"]);
  };
  EXPECT_EQ(counts(), std::pair(0, 0));
  const std::string wav = "RIFF" + std::string(60, 'w');
  // The two audio files share their type and bytes and differ only in name, so the name alone
  // decides which one is a voice note.
  const Json files = Json::array({uploaded(p.manager, notes + "/attachments/presign", "plan.pdf", "application/pdf", kPdf),
                                  uploaded(p.manager, notes + "/attachments/presign", "voice-note-1797386318312.webm", "audio/webm", wav),
                                  // Audio that was not recorded here is a file, not a voice note.
                                  uploaded(p.manager, notes + "/attachments/presign", "entrevista.webm", "audio/webm", wav)});
  const auto note = p.manager.post(notes, {{"body", ""}, {"attachments", files}});
  ASSERT_EQ(note.status, 201) << note.body;
  // All three files count as attachments, and one of them as a voice note.
  EXPECT_EQ(counts(), std::pair(3, 1));
  EXPECT_EQ(p.manager.del(notes + "/" + note.json()["data"]["publicId"].get<std::string>()).status, 200);
  // Deleting the note takes its files out of both counts.
  EXPECT_EQ(counts(), std::pair(0, 0));
}

TEST(Attachments, BothClientOriginsMayUploadAndReadStoredFilesDirectly) {
  People p;
  const auto task = create(p.owner, "/api/v1/tasks", taskBody("Origins"));
  // One origin is an ordinary web address, the other has a scheme of its own, so the service
  // cannot get by with accepting http origins only.
  for (const std::string origin : {"http://localhost:5273", "app://localhost"}) {
    const auto addr = presign(p.owner, presignOf(task), "a.pdf", "application/pdf", static_cast<std::int64_t>(kPdf.size()));
    // Cuts off the host and keeps the path with its signed query.
    const std::string path = addr.uploadUrl.substr(addr.uploadUrl.find("/objects/"));
    // A browser sends this question by itself before a PUT to another origin, and does not upload
    // at all unless the answer allows the method and the header.
    const auto preflight = p.owner.send("OPTIONS", path, "",
                                        {"Origin: " + origin, "Access-Control-Request-Method: PUT",
                                         "Access-Control-Request-Headers: content-type"},
                                        true);
    EXPECT_LT(preflight.status, 300) << origin;
    // The answer must name the asking origin itself, so it has to differ between the two rounds.
    EXPECT_EQ(preflight.header("access-control-allow-origin"), origin);
    // A missing header becomes an empty text here, so the test fails cleanly instead of reading an
    // empty optional.
    EXPECT_NE(preflight.header("access-control-allow-methods").value_or("").find("PUT"), std::string::npos);
    EXPECT_NE(preflight.header("access-control-allow-headers").value_or("").find("Content-Type"), std::string::npos);
    const auto put = p.owner.send("PUT", addr.uploadUrl, kPdf, {"Origin: " + origin, "Content-Type: application/pdf"}, true);
    ASSERT_EQ(put.status, 200) << origin;
    // The upload's own answer needs the header as well; with the preflight alone, the browser
    // would send the file but keep the result from the page.
    EXPECT_EQ(put.header("access-control-allow-origin"), origin);

    const auto note = p.owner.post(notesOf(task), {{"body", ""}, {"attachments", Json::array({uploadRef(addr, "a.pdf", "application/pdf",
                                                                                                       static_cast<std::int64_t>(kPdf.size()))})}});
    const std::string file = note.json()["data"]["attachments"][0]["publicId"];
    const std::string url = p.owner.get(notesOf(task) + "/attachments/" + file + "/download?disposition=inline").json()["data"]["downloadUrl"];
    // A plain GET needs no preflight, so the origin is checked on the download's answer alone.
    const auto got = p.owner.send("GET", url, "", {"Origin: " + origin}, true);
    EXPECT_EQ(got.status, 200) << origin;
    EXPECT_EQ(got.header("access-control-allow-origin"), origin);
  }
}
