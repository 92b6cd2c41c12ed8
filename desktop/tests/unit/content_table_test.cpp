#include "content/content_table.h"

#include <gtest/gtest.h>

namespace vorandell {
namespace {

// The unit tests embed tests/fixture-web with the same build step as the product.
class ContentTableTest : public ::testing::Test {
protected:
    ContentTable table{embeddedContent()};
};

TEST_F(ContentTableTest, EmbedsEveryFileOfTheWebFolder) {
    EXPECT_EQ(table.size(), 9u);
    for (const char* key : {"index.html", "assets/probe.js", "assets/probe.css", "assets/webp-worker.js", "assets/photo-worker.js",
                            "guide.html",
                            "docs/index.html", "_headers", "README.md"})
        EXPECT_TRUE(table.contains(key)) << key;
}

struct LookupCase {
    const char* request;
    const char* served;
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << '"' << c.request << '"'; }

class LookupOrder : public ContentTableTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(LookupOrder, AnswersTheFirstMatchThenTheEntryPage) {
    EXPECT_EQ(table.lookup(GetParam().request).path, GetParam().served);
}

INSTANTIATE_TEST_SUITE_P(Requests, LookupOrder,
                         ::testing::Values(LookupCase{"/", "index.html"}, LookupCase{"", "index.html"},
                                           LookupCase{"/index.html", "index.html"},
                                           LookupCase{"/assets/probe.js", "assets/probe.js"},
                                           LookupCase{"/guide", "guide.html"},
                                           LookupCase{"/guide.html", "guide.html"},
                                           LookupCase{"/docs", "docs/index.html"},
                                           LookupCase{"/docs/", "docs/index.html"},
                                           LookupCase{"/tasks", "index.html"},
                                           LookupCase{"/reminders/abc?reminderId=1", "index.html"},
                                           LookupCase{"/assets/missing.js", "index.html"},
                                           LookupCase{"/assets/%70robe.css", "assets/probe.css"},
                                           LookupCase{"/../../etc/passwd", "index.html"},
                                           LookupCase{"/assets/../../../index.html", "index.html"},
                                           LookupCase{"/%2e%2e/%2e%2e/etc/passwd", "index.html"},
                                           LookupCase{"/..\\..\\guide.html", "guide.html"},
                                           LookupCase{"//assets//./probe.css", "assets/probe.css"},
                                           LookupCase{"/assets/probe.css%00.html", "index.html"},
                                           LookupCase{"/bad%zzescape", "index.html"}));

TEST_F(ContentTableTest, ServesTheDecompressedBytes) {
    const auto entry = table.lookup("/tasks");
    EXPECT_EQ(entry.contentType, "text/html; charset=utf-8");
    EXPECT_NE(entry.bytes.find("<html lang=\"es\">"), std::string::npos);
    EXPECT_NE(entry.bytes.find("<title>VORANDELL Platform</title>"), std::string::npos);
}

TEST(NormaliseRequestPath, NeverClimbsAboveTheRoot) {
    EXPECT_EQ(normaliseRequestPath("/a/b/../../../../c"), "c");
    EXPECT_EQ(normaliseRequestPath("/a/./b/"), "a/b");
    EXPECT_EQ(normaliseRequestPath("/a%2fb"), "a/b");
    EXPECT_EQ(normaliseRequestPath("/x#frag"), "x");
    EXPECT_EQ(normaliseRequestPath("/%"), std::nullopt);
    EXPECT_EQ(normaliseRequestPath("/a%00"), std::nullopt);
}

struct TypeCase {
    const char* path;
    const char* type;
};

void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.path; }

class ContentTypes : public ::testing::TestWithParam<TypeCase> {};

TEST_P(ContentTypes, FollowTheExtension) { EXPECT_EQ(contentTypeFor(GetParam().path), GetParam().type); }

INSTANTIATE_TEST_SUITE_P(Extensions, ContentTypes,
                         ::testing::Values(TypeCase{"index.html", "text/html; charset=utf-8"},
                                           TypeCase{"assets/index-AbC1.js", "text/javascript; charset=utf-8"},
                                           TypeCase{"assets/pdf.worker-BGta0fV4.js", "text/javascript; charset=utf-8"},
                                           TypeCase{"assets/index-x.css", "text/css; charset=utf-8"},
                                           TypeCase{"assets/inter-latin-wght-normal.woff2", "font/woff2"},
                                           TypeCase{"favicon.png", "image/png"},
                                           TypeCase{"brand/logo-color.svg", "image/svg+xml"},
                                           TypeCase{"brand/README.md", "text/markdown; charset=utf-8"},
                                           TypeCase{"manifest.webmanifest", "application/manifest+json"},
                                           TypeCase{"LOGO.PNG", "image/png"},
                                           TypeCase{"_headers", "application/octet-stream"},
                                           TypeCase{".hidden", "application/octet-stream"},
                                           TypeCase{"archive.unknown", "application/octet-stream"}));

}  // namespace
}  // namespace vorandell
