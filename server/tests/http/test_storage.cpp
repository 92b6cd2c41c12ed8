// Object storage: presigned uploads and downloads of pictures.
#include <gtest/gtest.h>

#include "support/accounts.h"

using namespace vorandell::testing;

namespace {
struct Presigned {
  std::string uploadUrl;
  std::string publicUrl;
};

Presigned presignAvatar(Client& client, const std::string& type = "image/png") {
  const auto r = client.post("/api/v1/me/avatar/presign", {{"contentType", type}});
  if (r.status != 200) throw std::runtime_error(r.body);
  return {r.json()["data"]["uploadUrl"], r.json()["data"]["publicUrl"]};
}

std::string replaceParam(std::string url, const std::string& name, const std::string& value) {
  const auto at = url.find(name + "=");
  const auto end = url.find('&', at);
  return url.replace(at + name.size() + 1, (end == std::string::npos ? url.size() : end) - at - name.size() - 1, value);
}
}  // namespace

TEST(Storage, APresignedPutStoresThePictureAndItsPublicAddressServesIt) {
  Service service;
  Client client(service.baseUrl());
  signUpAndSignIn(service, client, "ana@example.com", "Acme");
  const auto presigned = presignAvatar(client);
  EXPECT_EQ(presigned.uploadUrl.rfind(service.baseUrl() + "/objects/", 0), 0u);

  const std::string picture = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(1000, '\x01');
  Client uploader(service.baseUrl());
  uploader.origin = "http://localhost:5273";
  const auto put = uploader.send("PUT", presigned.uploadUrl, picture, {"Content-Type: image/png"}, true);
  ASSERT_EQ(put.status, 200) << put.body;
  EXPECT_EQ(put.header("access-control-allow-origin"), "http://localhost:5273");

  const auto get = uploader.send("GET", presigned.publicUrl, "", {}, true);
  ASSERT_EQ(get.status, 200);
  EXPECT_EQ(get.body, picture);
  EXPECT_EQ(get.header("content-type"), "image/png");
  EXPECT_EQ(get.header("x-content-type-options"), "nosniff");
  EXPECT_NE(get.header("content-security-policy").value_or("").find("sandbox"), std::string::npos);

  const auto me = client.patch("/api/v1/me", {{"avatarUrl", presigned.publicUrl}});
  EXPECT_EQ(me.json()["data"]["avatarUrl"], presigned.publicUrl);
}

TEST(Storage, UploadsWithAnotherTypeAForgedOrAlteredAddressAreRefused) {
  Service service;
  Client client(service.baseUrl());
  signUpAndSignIn(service, client, "ana@example.com", "Acme");
  const auto presigned = presignAvatar(client);
  Client uploader(service.baseUrl());
  const auto put = [&](const std::string& url, const std::string& type) {
    return uploader.send("PUT", url, "<html><script>alert(1)</script>", {"Content-Type: " + type}, true);
  };
  const auto otherType = put(presigned.uploadUrl, "text/html");
  EXPECT_EQ(otherType.status, 403);
  EXPECT_EQ(otherType.json()["errorCode"], "CONTENT_TYPE_MISMATCH");
  EXPECT_EQ(put(replaceParam(presigned.uploadUrl, "type", "text%2Fhtml"), "text/html").json()["errorCode"], "SIGNATURE_INVALID");
  EXPECT_EQ(put(replaceParam(presigned.uploadUrl, "signature", "AAAA"), "image/png").json()["errorCode"], "SIGNATURE_INVALID");
  EXPECT_EQ(put(replaceParam(presigned.uploadUrl, "expires", "9999999999"), "image/png").json()["errorCode"], "SIGNATURE_INVALID");
  EXPECT_EQ(put(replaceParam(presigned.uploadUrl, "max", "999999999"), "image/png").json()["errorCode"], "SIGNATURE_INVALID");
  EXPECT_EQ(put(presigned.uploadUrl.substr(0, presigned.uploadUrl.find('?')), "image/png").status, 403);
  // Nothing was stored.
  EXPECT_EQ(uploader.send("GET", presigned.publicUrl, "", {}, true).status, 404);
}

TEST(Storage, AnUploadLargerThanTheAddressAllowsIs413) {
  Service service;
  Client client(service.baseUrl());
  signUpAndSignIn(service, client, "ana@example.com", "Acme");
  const auto presigned = presignAvatar(client, "image/jpeg");
  Client uploader(service.baseUrl());
  const auto r = uploader.send("PUT", presigned.uploadUrl, std::string((5 << 20) + 1, 'x'), {"Content-Type: image/jpeg"}, true);
  EXPECT_EQ(r.status, 413);
}

TEST(Storage, PresignRefusesTypesThatAreNotPictures) {
  Service service;
  Client client(service.baseUrl());
  signUpAndSignIn(service, client, "ana@example.com", "Acme");
  for (const std::string type : {"text/html", "image/svg+xml", "", "image/png\r\nX-Evil: 1"}) {
    const auto r = client.post("/api/v1/me/avatar/presign", {{"contentType", type}});
    EXPECT_EQ(r.status, 400) << type;
    EXPECT_TRUE(r.json()["details"].contains("contentType"));
  }
}

TEST(Storage, KeysOutsideTheStoreAreNotFound) {
  Service service;
  for (const std::string target : {"/objects/../keys/jwt.key", "/objects/..%2fkeys%2fjwt.key", "/objects/%2e%2e/vorandell.db",
                                   "/objects/0123456789abcdef0123456789abcdef", "/objects/", "/objects/ab/cd"}) {
    const auto answer = rawExchange(service.port(), "GET " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(answer.rfind("HTTP/1.1 404", 0), 0u) << target << "\n" << answer.substr(0, 200);
  }
}

TEST(Storage, UploadPreflightFromTheClientOriginIsAllowed) {
  Service service;
  Client client(service.baseUrl());
  const auto r = client.send("OPTIONS", "/objects/0123456789abcdef0123456789abcdef", "",
                             {"Origin: app://localhost", "Access-Control-Request-Method: PUT",
                              "Access-Control-Request-Headers: content-type"},
                             true);
  EXPECT_EQ(r.status, 204);
  EXPECT_EQ(r.header("access-control-allow-origin"), "app://localhost");
}

TEST(Storage, AnUploadDeclaredAsAPictureMustBeOne) {
  Service service;
  Client client(service.baseUrl());
  signUpAndSignIn(service, client, "ana@example.com", "Acme");
  Client uploader(service.baseUrl());
  for (const std::string type : {"image/png", "image/jpeg", "image/gif", "image/webp"}) {
    const auto presigned = presignAvatar(client, type);
    const auto put = uploader.send("PUT", presigned.uploadUrl, "<svg onload=alert(1)></svg>", {"Content-Type: " + type}, true);
    EXPECT_EQ(put.status, 415) << type << " -> " << put.body;
    EXPECT_EQ(put.json()["errorCode"], "FILE_TYPE_MISMATCH") << type;
    EXPECT_EQ(uploader.send("GET", presigned.publicUrl, "", {}, true).status, 404) << type;
  }
  const auto gif = presignAvatar(client, "image/gif");
  EXPECT_EQ(uploader.send("PUT", gif.uploadUrl, "GIF89a" + std::string(32, '\0'), {"Content-Type: image/gif"}, true).status, 200);
}
