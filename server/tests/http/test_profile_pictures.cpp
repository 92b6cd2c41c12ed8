// The profile picture and the organisation's logo: only a picture uploaded to this service or an
// inline picture, and in both cases bytes that begin like a picture of the stated type.
#include <gtest/gtest.h>

#include <fstream>

#include "support/accounts.h"
#include "util/crypto.h"

using namespace vorandell::testing;

namespace {

const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\x01');
const std::string kPage = "<html><script>alert(1)</script></html>";

// Where a picture is presigned, set and read back.
struct PictureField {
  std::string presign, record, field;
};
const PictureField kAvatar{"/api/v1/me/avatar/presign", "/api/v1/me", "avatarUrl"};
const PictureField kLogo{"/api/v1/tenant/logo/presign", "/api/v1/tenant", "logoUrl"};

// Presigns a picture and uploads `bytes`; answers the public address.
std::string uploadedAvatar(Service& service, Client& client, const std::string& bytes, const PictureField& picture = kAvatar) {
  const auto presigned = client.post(picture.presign, {{"contentType", "image/png"}});
  if (presigned.status != 200) throw std::runtime_error(presigned.body);
  Client uploader(service.baseUrl());
  const auto put = uploader.send("PUT", presigned.json()["data"]["uploadUrl"].get<std::string>(), bytes,
                                 {"Content-Type: image/png"}, true);
  if (put.status != 200) throw std::runtime_error(put.body);
  return presigned.json()["data"]["publicUrl"].get<std::string>();
}

}  // namespace

TEST(ProfilePicture, OnlyThisServicesPicturesOrInlinePicturesAreKeptForAvatarsAndLogos) {
  Service service;
  Client ana(service.baseUrl()), bea(service.baseUrl());
  signUpAndSignIn(service, ana, "ana@example.com", "Acme");
  signUpAndSignIn(service, bea, "bea@example.com", "Globex");
  for (const auto& picture : {kAvatar, kLogo}) {
    const auto uploaded = uploadedAvatar(service, ana, kPng, picture);
    const std::string notUploaded =
        ana.post(picture.presign, {{"contentType", "image/png"}}).json()["data"]["publicUrl"].get<std::string>();
    const auto inlinePng = "data:image/png;base64," + vorandell::util::base64Encode(kPng);

    const struct {
      std::string address;
      long status;
      const char* errorCode;
    } cases[] = {
        {uploaded, 200, nullptr},
        {inlinePng, 200, nullptr},
        {"https://tracker.example.org/pixel.png", 400, "VALIDATION_ERROR"},
        {uploaded + "?v=2", 400, "VALIDATION_ERROR"},
        {notUploaded, 400, "VALIDATION_ERROR"},
        {uploadedAvatar(service, bea, kPng, picture), 400, "VALIDATION_ERROR"},  // another organisation's
        {"data:image/svg+xml;base64," + vorandell::util::base64Encode("<svg/>"), 400, "VALIDATION_ERROR"},
        {"data:image/png;base64,not*base64", 400, "VALIDATION_ERROR"},
        {"data:image/png;base64,", 400, "VALIDATION_ERROR"},
        {"data:image/png;base64," + vorandell::util::base64Encode(kPage), 415, "FILE_TYPE_MISMATCH"},
        {"data:image/gif;base64," + vorandell::util::base64Encode(kPng), 415, "FILE_TYPE_MISMATCH"},
    };
    for (const auto& c : cases) {
      ASSERT_EQ(ana.patch(picture.record, {{picture.field, nullptr}}).status, 200);
      const auto r = ana.patch(picture.record, {{picture.field, c.address}});
      EXPECT_EQ(r.status, c.status) << picture.field << " " << c.address.substr(0, 80) << " " << r.body;
      const auto kept = ana.get(picture.record).json()["data"][picture.field];
      if (c.errorCode) {
        EXPECT_EQ(r.json()["errorCode"], c.errorCode) << picture.field << " " << c.address.substr(0, 80);
        EXPECT_TRUE(kept.is_null()) << picture.field << " " << c.address.substr(0, 80);
      } else {
        EXPECT_EQ(kept, c.address) << picture.field;
      }
    }
  }
}

// The bytes are read where the picture is used, not only at upload: a stored object that is not a
// picture (written before uploads were checked, or altered on disk) is refused.
TEST(ProfilePicture, AStoredObjectThatIsNotAPictureIsRefusedWith415) {
  Service service;
  Client ana(service.baseUrl());
  signUpAndSignIn(service, ana, "ana@example.com", "Acme");
  const auto address = uploadedAvatar(service, ana, kPng);
  const std::string key = address.substr(address.rfind('/') + 1);
  std::ofstream(service.dataDir() / "objects" / key.substr(0, 2) / key, std::ios::binary | std::ios::trunc) << kPage;
  const auto r = ana.patch("/api/v1/me", {{"avatarUrl", address}});
  EXPECT_EQ(r.status, 415) << r.body;
  EXPECT_EQ(r.json()["errorCode"], "FILE_TYPE_MISMATCH");
  EXPECT_TRUE(ana.get("/api/v1/me").json()["data"]["avatarUrl"].is_null());
}
