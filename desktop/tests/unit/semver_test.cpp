/*
 * Pins down how version text is parsed, ordered and printed, with a helper that turns literals
 * into versions for the comparisons.
 */
#include "update/semver.h"

#include <gtest/gtest.h>

namespace vorandell {
namespace {

// Throws on text that does not parse, so a mistyped literal fails its test instead of
// dereferencing an empty optional.
SemanticVersion v(const char* text) {
    auto parsed = SemanticVersion::parse(text);
    if (!parsed) throw std::invalid_argument(text);
    return *parsed;
}

TEST(SemanticVersion, OrdersByPrecedence) {
    // Each is lower than the next.
    const char* ascending[] = {"0.0.9",         "0.1.0-alpha",      "0.1.0-alpha.1", "0.1.0-alpha.beta",
                               "0.1.0-beta",    "0.1.0-beta.2",     "0.1.0-beta.11", "0.1.0-rc.1",
                               "0.1.0",         "0.1.1",            "0.2.0",         "0.10.0",
                               "1.0.0",         "10.0.0"};
    // Comparing neighbours covers the whole chain. Numeric parts compare as numbers, so beta.2
    // precedes beta.11 and 0.2.0 precedes 0.10.0, which plain text order would reverse.
    for (std::size_t i = 0; i + 1 < std::size(ascending); ++i)
        EXPECT_LT(v(ascending[i]), v(ascending[i + 1])) << ascending[i] << " < " << ascending[i + 1];
}

TEST(SemanticVersion, IgnoresBuildMetadataAndALeadingV) {
    EXPECT_EQ(v("0.1.0+build.5"), v("0.1.0"));
    EXPECT_EQ(v("v0.1.0"), v("0.1.0"));
    EXPECT_EQ(v("1.2.3-rc.1+x").toString(), "1.2.3-rc.1");
}

TEST(SemanticVersion, RejectsMalformedText) {
    // The last entry has twenty digits and exceeds even an unsigned 64-bit integer, so overflow
    // must be a parse failure.
    for (const char* bad : {"", "1", "1.2", "1.2.3.4", "01.2.3", "1.02.3", "1.2.3-", "1.2.3-01", "1.2.3-a..b",
                            "1.2.3+", "a.b.c", "1.2.3 ", "-1.2.3", "1.2.x", "99999999999999999999.0.0"})
        EXPECT_FALSE(SemanticVersion::parse(bad)) << bad;
}

}  // namespace
}  // namespace vorandell
