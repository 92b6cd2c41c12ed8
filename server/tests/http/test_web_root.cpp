// --web-root: the single-page app beside the API on one listener.
#include <gtest/gtest.h>

#include <fstream>

#include "support/service.h"

using namespace vorandell::testing;

TEST(WebRoot, ServesFilesAndFallsBackToTheEntryPageOutsideTheApi) {
  char pattern[] = "/tmp/vorandell-web-XXXXXX";
  const std::filesystem::path root = mkdtemp(pattern);
  std::filesystem::create_directories(root / "site" / "assets");
  std::ofstream(root / "site" / "index.html") << "<html lang=\"es\">entry</html>";
  std::ofstream(root / "site" / "assets" / "app.js") << "console.log(1)";
  std::ofstream(root / "secret.txt") << "outside";
  {
    Service service({.args = {"--web-root", (root / "site").string()}});
    Client client(service.baseUrl());
    const auto js = client.get("/assets/app.js");
    EXPECT_EQ(js.status, 200);
    EXPECT_EQ(js.body, "console.log(1)");
    EXPECT_EQ(js.header("content-type"), "text/javascript; charset=utf-8");
    for (const std::string path : {"/", "/dashboard", "/auth/magic-link?token=abc", "/assets/missing.js"}) {
      const auto page = client.get(path);
      EXPECT_EQ(page.status, 200) << path;
      EXPECT_EQ(page.body, "<html lang=\"es\">entry</html>") << path;
    }
    const auto api = client.get("/api/v1/nothing");
    EXPECT_EQ(api.status, 404);
    EXPECT_EQ(api.json()["errorCode"], "NOT_FOUND");
    for (const std::string target : {"/../secret.txt", "/%2e%2e/secret.txt", "/assets/..%2f..%2fsecret.txt"}) {
      const auto answer = rawExchange(service.port(), "GET " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
      EXPECT_EQ(answer.find("outside"), std::string::npos) << target;
    }
  }
  std::filesystem::remove_all(root);
}
