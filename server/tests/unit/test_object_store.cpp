// Object store rules that need control of time or of another organisation's rows.
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

#include "api/errors.h"
#include "storage/object_store.h"
#include "scratch_database.h"

using namespace vorandell;

namespace {

class ObjectStoreTest : public vorandell::testing::ScratchDatabaseTest {
 protected:
  void SetUp() override {
    openDatabase();
    for (const char* slug : {"one", "two"}) {
      db_->run("INSERT INTO tenants (public_id, name, slug, created_at) VALUES (?, ?, ?, 0)", slug, slug, slug);
    }
    objects_ = std::make_unique<storage::ObjectStore>(root_ / "objects", std::string(32, 'k'));
    objects_->setPublicUrl("http://svc");
  }

  // A request for an address made by the store.
  api::Request requestFor(const std::string& method, const std::string& url, std::string body, std::string type) {
    api::Request r;
    r.method = method;
    const auto q = url.find('?');
    r.path = url.substr(std::string("http://svc").size(), q - std::string("http://svc").size());
    r.params["key"] = r.path.substr(std::string("/objects/").size());
    std::string rest = q == std::string::npos ? "" : url.substr(q + 1);
    while (!rest.empty()) {
      const auto amp = rest.find('&');
      const auto pair = rest.substr(0, amp);
      std::string value = pair.substr(pair.find('=') + 1);
      for (std::size_t at; (at = value.find("%2F")) != std::string::npos;) value.replace(at, 3, "/");
      r.query[pair.substr(0, pair.find('='))] = value;
      rest = amp == std::string::npos ? "" : rest.substr(amp + 1);
    }
    r.headers = {{"content-type", std::move(type)}};
    r.body = std::move(body);
    database_ = std::make_unique<store::Database>(root_ / "db.sqlite");
    r.database = database_.get();
    return r;
  }

  std::unique_ptr<store::Database> database_;
  std::unique_ptr<storage::ObjectStore> objects_;
};

std::string codeOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const api::HttpError& e) {
    return e.errorCode();
  }
  return "OK";
}

}  // namespace

TEST_F(ObjectStoreTest, AnExpiredUploadAddressIsRefused) {
  const auto upload = objects_->presignUpload(*db_, {1, std::nullopt}, "image/png", 100, false, -1);
  auto request = requestFor("PUT", upload.uploadUrl, "png", "image/png");
  EXPECT_EQ(codeOf([&] { objects_->put(request); }), "URL_EXPIRED");
}

TEST_F(ObjectStoreTest, PrivateObjectsNeedASignedUnexpiredDownloadAddress) {
  const auto upload = objects_->presignUpload(*db_, {1, std::nullopt}, "application/pdf", 100, false);
  auto put = requestFor("PUT", upload.uploadUrl, "%PDF", "application/pdf");
  ASSERT_EQ(objects_->put(put).status, 200);

  auto unsignedGet = requestFor("GET", "http://svc/objects/" + upload.key, "", "");
  EXPECT_EQ(codeOf([&] { objects_->get(unsignedGet); }), "SIGNATURE_INVALID");
  auto expired = requestFor("GET", objects_->presignDownload(upload.key, "attachment", "a.pdf", -1), "", "");
  EXPECT_EQ(codeOf([&] { objects_->get(expired); }), "URL_EXPIRED");
  auto good = requestFor("GET", objects_->presignDownload(upload.key, "attachment", "a.pdf"), "", "");
  const auto response = objects_->get(good);
  EXPECT_EQ(response.contentType, "application/pdf");
  ASSERT_TRUE(response.file);
  bool hasDisposition = false;
  for (const auto& [name, value] : response.headers) hasDisposition |= name == "Content-Disposition" && value == "attachment; filename=\"a.pdf\"; filename*=UTF-8''a.pdf";
  EXPECT_TRUE(hasDisposition);
}

TEST_F(ObjectStoreTest, AnotherOrganisationDoesNotFindOrRemoveTheObject) {
  const auto upload = objects_->presignUpload(*db_, {1, std::nullopt}, "image/png", 100, true);
  EXPECT_TRUE(objects_->find(*db_, 1, upload.key));
  EXPECT_FALSE(objects_->find(*db_, 2, upload.key));
  EXPECT_FALSE(objects_->remove(*db_, 2, upload.key));
  EXPECT_TRUE(objects_->find(*db_, 1, upload.key));
  EXPECT_TRUE(objects_->remove(*db_, 1, upload.key));
  EXPECT_FALSE(objects_->find(*db_, 1, upload.key));
}

TEST_F(ObjectStoreTest, ADeclaredPictureMustStartLikeOneAndOtherTypesAreStoredAsTheyCome) {
  using namespace std::string_literals;
  const std::string tail(64, '\x01');
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"image/png", "\x89PNG\r\n\x1a\n"s + tail, "OK"},
      {"image/png", "\xff\xd8\xff\xe0"s + tail, "FILE_TYPE_MISMATCH"},  // a JPEG declared as PNG
      {"image/png", "\x89PNG"s, "FILE_TYPE_MISMATCH"},                   // cut short
      {"image/jpeg", "\xff\xd8\xff\xdb"s + tail, "OK"},
      {"image/jpeg", "<html><script>alert(1)</script>", "FILE_TYPE_MISMATCH"},
      {"image/gif", "GIF89a" + tail, "OK"},
      {"image/gif", "GIF87a" + tail, "OK"},
      {"image/gif", "GIF88a" + tail, "FILE_TYPE_MISMATCH"},
      {"image/webp", "RIFF\x10\0\0\0WEBPVP8 "s + tail, "OK"},
      {"image/webp", "RIFF\x10\0\0\0WAVEfmt "s + tail, "FILE_TYPE_MISMATCH"},  // a sound file
      {"image/webp", "", "FILE_TYPE_MISMATCH"},
      {"application/pdf", "<html>", "OK"},
  };
  for (const auto& [type, bytes, expected] : cases) {
    const auto upload = objects_->presignUpload(*db_, {1, std::nullopt}, type, 1000, true);
    auto put = requestFor("PUT", upload.uploadUrl, bytes, type);
    EXPECT_EQ(codeOf([&] { objects_->put(put); }), expected) << type << " " << bytes.substr(0, 8);
    EXPECT_EQ(std::filesystem::exists(root_ / "objects" / upload.key.substr(0, 2) / upload.key), expected == "OK") << type;
  }
}

TEST_F(ObjectStoreTest, AForgedDownloadSignatureIsRefusedAlikeForAnyKey) {
  const auto upload = objects_->presignUpload(*db_, {1, std::nullopt}, "application/pdf", 100, false);
  auto put = requestFor("PUT", upload.uploadUrl, "%PDF", "application/pdf");
  ASSERT_EQ(objects_->put(put).status, 200);
  const std::string forged = "?expires=9999999999&signature=AAAA";
  auto existing = requestFor("GET", "http://svc/objects/" + upload.key + forged, "", "");
  auto missing = requestFor("GET", "http://svc/objects/" + std::string(32, 'a') + forged, "", "");
  EXPECT_EQ(codeOf([&] { objects_->get(existing); }), "SIGNATURE_INVALID");
  EXPECT_EQ(codeOf([&] { objects_->get(missing); }), "SIGNATURE_INVALID");
}
