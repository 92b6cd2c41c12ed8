#pragma once
// Notes and attachments in tests: the demo organisation's users on a service with chosen flags,
// and the client's upload steps (presign, PUT to the address, register).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "http/work_support.h"

namespace vorandell::testing {

// The demo organisation (owner, manager, member) and the owner of another organisation.
struct People {
  Service service;
  Client owner{service.baseUrl()};
  Client manager{service.baseUrl()};
  Client member{service.baseUrl()};
  Client stranger{service.baseUrl()};
  SignedIn ownerSession, managerSession, memberSession, strangerSession;

  explicit People(std::vector<std::string> flags = {})
      : service(optionsWith(std::move(flags))),
        ownerSession(signIn(owner, "owner@example.com")),
        managerSession(signIn(manager, "manager@example.com")),
        memberSession(signIn(member, "member@example.com")),
        strangerSession(signUpAndSignIn(service, stranger, "stranger@example.org", "Globex")) {}

  static Service::Options optionsWith(std::vector<std::string> flags) {
    flags.insert(flags.begin(), {"--demo", "--demo-content", "users"});
    return {.args = flags, .env = {{"VORANDELL_DEMO_PASSWORD", kPassword}}};
  }

  // The bytes of a stored object on disk, if any.
  bool storedOnDisk(const std::string& key) const {
    return std::filesystem::exists(service.dataDir() / "objects" / key.substr(0, 2) / key);
  }
};

struct Presigned {
  std::string uploadUrl, key;
};

inline Presigned presign(Client& client, const std::string& presignPath, const std::string& filename,
                         const std::string& contentType, std::int64_t size) {
  const auto r = client.post(presignPath, {{"filename", filename}, {"contentType", contentType}, {"sizeBytes", size}});
  EXPECT_EQ(r.status, 200) << presignPath << " " << r.body;
  if (r.status != 200) return {};
  return {r.json()["data"]["uploadUrl"], r.json()["data"]["key"]};
}

// PUT to a presigned address as the browser does: no cookies, no token, one Content-Type.
inline HttpResponse putFile(Client& client, const std::string& uploadUrl, const std::string& contentType,
                            const std::string& bytes) {
  return client.send("PUT", uploadUrl, bytes, {"Content-Type: " + contentType}, true);
}

inline Json uploadRef(const Presigned& p, const std::string& filename, const std::string& contentType,
                      std::int64_t size) {
  return {{"key", p.key}, {"filename", filename}, {"contentType", contentType}, {"sizeBytes", size}};
}

// Presigns and uploads `bytes` for the owner at `base` ("/api/v1/tasks/…"); the reference to register.
inline Json uploaded(Client& client, const std::string& presignPath, const std::string& filename,
                     const std::string& contentType, const std::string& bytes) {
  const auto size = static_cast<std::int64_t>(bytes.size());
  const auto p = presign(client, presignPath, filename, contentType, size);
  EXPECT_EQ(putFile(client, p.uploadUrl, contentType, bytes).status, 200);
  return uploadRef(p, filename, contentType, size);
}

inline const std::string kPdf = "%PDF-1.4\n" + std::string(500, 'p') + "\n%%EOF\n";

inline std::int64_t usedBytes(Client& client) {
  const auto r = client.get("/api/v1/me/storage");
  EXPECT_EQ(r.status, 200) << r.body;
  return r.json()["data"]["usedBytes"].get<std::int64_t>();
}

}  // namespace vorandell::testing
