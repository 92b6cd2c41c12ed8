#include "update/manifest.h"

#include <gtest/gtest.h>

namespace vorandell {
namespace {

const std::vector<std::string> kKeys{"linux-x86_64-tar.gz", "linux-x86_64"};

TEST(ReleaseManifest, ReadsThePlatformEntry) {
    const auto offer = parseReleaseManifest(R"({
        "version": "0.2.0", "notes": "Fixes", "pub_date": "2026-12-01T10:00:00Z",
        "platforms": {
          "windows-x86_64": {"url": "https://example.com/v.msi", "signature": "win"},
          "linux-x86_64": {"url": "https://example.com/v.tar.gz", "signature": "sig text"}
        }})",
                                            kKeys);
    EXPECT_EQ(offer.versionText, "0.2.0");
    EXPECT_EQ(offer.notes, "Fixes");
    EXPECT_EQ(offer.pubDate, "2026-12-01T10:00:00Z");
    EXPECT_EQ(offer.url, "https://example.com/v.tar.gz");
    EXPECT_EQ(offer.signature, "sig text");
    EXPECT_EQ(offer.raw["platforms"].size(), 2u);
}

TEST(ReleaseManifest, PrefersTheKeyThatNamesThePackageKind) {
    const auto offer = parseReleaseManifest(R"({"version": "1.0.0", "platforms": {
        "linux-x86_64": {"url": "https://example.com/generic", "signature": "a"},
        "linux-x86_64-tar.gz": {"url": "https://example.com/archive", "signature": "b"}}})",
                                            kKeys);
    EXPECT_EQ(offer.url, "https://example.com/archive");
}

TEST(ReleaseManifest, AcceptsTopLevelUrlAndSignature) {
    const auto offer =
        parseReleaseManifest(R"({"version": "v1.0.0", "url": "https://example.com/p", "signature": "s"})", kKeys);
    EXPECT_EQ(offer.url, "https://example.com/p");
    EXPECT_FALSE(offer.notes);
    EXPECT_FALSE(offer.pubDate);
}

TEST(ReleaseManifest, RefusesWhatThisPlatformCannotUse) {
    for (const char* bad : {
             R"(not json)",
             R"([])",
             R"({"url": "https://e/p", "signature": "s"})",
             R"({"version": "one", "url": "https://e/p", "signature": "s"})",
             R"({"version": "1.0.0", "signature": "s"})",
             R"({"version": "1.0.0", "url": "https://e/p"})",
             R"({"version": "1.0.0", "url": "http://e/p", "signature": "s"})",
             R"({"version": "1.0.0", "url": "https://e/p", "signature": ""})",
             R"({"version": "1.0.0", "url": "https://e/p", "signature": "s", "notes": 3})",
             R"({"version": "1.0.0", "platforms": {"windows-x86_64": {"url": "https://e/p", "signature": "s"}}})",
             R"({"version": "1.0.0", "platforms": {"linux-x86_64": {"url": "https://e/p"}}})",
             R"({"version": "1.0.0", "platforms": [], "url": "https://e/p", "signature": "s"})",
         })
        EXPECT_THROW(parseReleaseManifest(bad, kKeys), std::runtime_error) << bad;
}

TEST(ReleaseManifest, PlatformKeysNameThisSystem) {
    const auto keys = platformKeys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], keys[1] + "-tar.gz");
    EXPECT_TRUE(keys[1].starts_with("linux-"));
}

TEST(HttpsUrl, OnlyHttpsCounts) {
    EXPECT_TRUE(isHttpsUrl("https://example.com/latest.json"));
    EXPECT_TRUE(isHttpsUrl("HTTPS://example.com/"));
    EXPECT_FALSE(isHttpsUrl("http://example.com/latest.json"));
    EXPECT_FALSE(isHttpsUrl("file:///etc/passwd"));
    EXPECT_FALSE(isHttpsUrl("https://"));
    EXPECT_FALSE(isHttpsUrl(" https://example.com"));
}

}  // namespace
}  // namespace vorandell
