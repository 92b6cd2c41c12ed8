/*
 * Covers the path from a signed comment to the decision on an update. Parsing turns the comment's
 * tab-separated fields into claims, and judgeOffer weighs those claims against a manifest offer
 * and a policy holding the running version, the highest installed version, an age limit and the
 * current time. It answers true or false for acceptable input and throws when it refuses. The last
 * tests check the file that remembers the highest installed version, including how damage to it is
 * handled.
 */
#include "update/install_record.h"
#include "update/release_claims.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace vorandell {
namespace {

using namespace std::chrono;
using namespace vorandell::test;

// Dereferences the result unchecked, so pass well-formed literals only.
sys_seconds at(const char* text) { return *parseUtcTimestamp(text); }

TEST(ReleaseClaims, ReadsVersionFileAndDate) {
    // The date value contains colons itself, so a field's name has to end at the first one. The
    // trailing word without a colon must not cause a refusal.
    const auto claims = parseReleaseClaims("version:0.2.0\tfile:vorandell-desktop-0.2.0-linux-x86_64.tar.gz\t"
                                           "date:2026-12-01T10:00:00Z\thashed");
    EXPECT_EQ(claims.versionText, "0.2.0");
    EXPECT_EQ(claims.version, *SemanticVersion::parse("0.2.0"));
    EXPECT_EQ(claims.file, "vorandell-desktop-0.2.0-linux-x86_64.tar.gz");
    EXPECT_EQ(claims.signedAtText, "2026-12-01T10:00:00Z");
    EXPECT_EQ(claims.signedAt, sys_days(2026y / December / 1) + 10h);
}

TEST(ReleaseClaims, RefusesCommentsThatDoNotBindTheRelease) {
    // After the three foreign formats, the entries lack the version, the file and the date in
    // turn. Then come a version that does not parse, an empty file name, one with a path in it, a
    // date in prose, and a version given twice, where accepting either value would leave the
    // release ambiguous.
    for (const char* bad : {
             "",
             "timestamp:1765000000\tfile:p.tar.gz\thashed",  // minisign's default comment
             "vorandell-desktop 0.2.0 linux-x86_64",         // the old free-text form
             "file:p.tar.gz\tdate:2026-12-01T10:00:00Z",
             "version:0.2.0\tdate:2026-12-01T10:00:00Z",
             "version:0.2.0\tfile:p.tar.gz",
             "version:two\tfile:p.tar.gz\tdate:2026-12-01T10:00:00Z",
             "version:0.2.0\tfile:\tdate:2026-12-01T10:00:00Z",
             "version:0.2.0\tfile:../p.tar.gz\tdate:2026-12-01T10:00:00Z",
             "version:0.2.0\tfile:p.tar.gz\tdate:1 December 2026",
             "version:0.2.0\tversion:0.9.0\tfile:p.tar.gz\tdate:2026-12-01T10:00:00Z",
         })
        EXPECT_THROW(parseReleaseClaims(bad), std::runtime_error) << bad;
}

TEST(UtcTimestamp, AcceptsOnlyWholeSecondsInUtc) {
    EXPECT_EQ(parseUtcTimestamp("2024-02-29T23:59:59Z"), sys_days(2024y / February / 29) + 23h + 59min + 59s);
    // 2025 is no leap year, so 29 February fails there although it passes for 2024. The year +026
    // keeps the expected length of the text, so only a check for digits catches it, not a lenient
    // number parser.
    for (const char* bad : {"2025-02-29T10:00:00Z", "2026-13-01T10:00:00Z", "2026-12-01T24:00:00Z",
                            "2026-12-01T10:60:00Z", "2026-12-01T10:00:00", "2026-12-01T10:00:00+01:00",
                            "2026-12-01 10:00:00Z", "2026-12-01T10:00:00.5Z", "+026-12-01T10:00:00Z", ""})
        EXPECT_FALSE(parseUtcTimestamp(bad)) << bad;
}

TEST(PackageFileName, IsTheLastPathSegment) {
    EXPECT_EQ(packageFileName("https://h/desktop/p-0.2.0.tar.gz"), "p-0.2.0.tar.gz");
    // The query and fragment have to go before the last slash is looked for. Otherwise the slash
    // inside the token would make the result b#x.
    EXPECT_EQ(packageFileName("https://h/desktop/p.tar.gz?token=a/b#x"), "p.tar.gz");
    EXPECT_EQ(packageFileName("https://h/desktop/"), "");
}

// ---- judging an offer ----------------------------------------------------------

struct OfferCase {
    const char* name;
    const char* offered;      // manifest version
    const char* url;          // manifest package address
    const char* pubDate;      // manifest pub_date, or nullptr
    const char* claimed;      // signed version
    const char* signedAt;     // signed date
    const char* highest;      // recorded highest installed, or nullptr
    const char* outcome;      // "offer", "nothing", or a fragment of the refusal
};

TEST(JudgeOffer, OffersOnlyAFreshNewerReleaseTheSignatureDescribes) {
    // With the 30 day limit below, the oldest acceptable signing time is 2026-11-15T12:00:00Z.
    // That exact moment still passes and one second earlier is refused as frozen.
    const auto now = at("2026-12-15T12:00:00Z");
    const char* url = "https://h/desktop/p-0.3.0.tar.gz";
    // The running version is 0.1.0 throughout. A stale release that is not newer expects a refusal
    // rather than "nothing", so the age must be judged before the version comparison ends the
    // matter. A record equal to the offer counts as a rollback too, not just a higher one.
    const OfferCase cases[] = {
        {"newer", "0.3.0", url, "2026-12-10T09:00:00Z", "0.3.0", "2026-12-10T09:00:00Z", nullptr, "offer"},
        {"no pub_date", "0.3.0", url, nullptr, "0.3.0", "2026-12-10T09:00:00Z", nullptr, "offer"},
        {"newer than the record", "0.3.0", url, nullptr, "0.3.0", "2026-12-10T09:00:00Z", "0.2.5", "offer"},
        {"exactly the allowed age", "0.3.0", url, nullptr, "0.3.0", "2026-11-15T12:00:00Z", nullptr, "offer"},
        {"same as running", "0.1.0", url, nullptr, "0.1.0", "2026-12-10T09:00:00Z", nullptr, "nothing"},
        {"older than running", "0.0.9", url, nullptr, "0.0.9", "2026-12-10T09:00:00Z", nullptr, "nothing"},
        {"pre-release of the running version", "0.1.0-rc.1", url, nullptr, "0.1.0-rc.1", "2026-12-10T09:00:00Z", nullptr,
         "nothing"},
        {"rollback below the record", "0.3.0", url, nullptr, "0.3.0", "2026-12-10T09:00:00Z", "0.4.0", "rollback"},
        {"rollback to the record", "0.3.0", url, nullptr, "0.3.0", "2026-12-10T09:00:00Z", "0.3.0", "rollback"},
        {"older release dressed as newer", "0.3.0", url, nullptr, "0.2.0", "2026-12-10T09:00:00Z", nullptr,
         "signed release is 0.2.0"},
        {"another file", "0.3.0", "https://h/desktop/p-0.2.0.tar.gz", nullptr, "0.3.0", "2026-12-10T09:00:00Z",
         nullptr, "points at p-0.2.0.tar.gz"},
        {"stale by a second", "0.3.0", url, nullptr, "0.3.0", "2026-11-15T11:59:59Z", nullptr, "frozen"},
        {"stale and not newer", "0.1.0", url, nullptr, "0.1.0", "2025-01-01T00:00:00Z", nullptr, "frozen"},
        {"manifest date disagrees", "0.3.0", url, "2026-12-14T09:00:00Z", "0.3.0", "2026-12-10T09:00:00Z", nullptr,
         "dates the release"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReleaseOffer offer;
        offer.versionText = c.offered;
        offer.version = *SemanticVersion::parse(c.offered);
        offer.url = c.url;
        if (c.pubDate) offer.pubDate = c.pubDate;
        // The signed file name is the same in every case, so only the case whose address ends in
        // another name can fail on it.
        const auto claims = parseReleaseClaims(std::string("version:") + c.claimed + "\tfile:p-0.3.0.tar.gz\tdate:" +
                                               c.signedAt);
        UpdatePolicy policy{*SemanticVersion::parse("0.1.0"), std::nullopt, days(30), now};
        if (c.highest) policy.highestInstalled = SemanticVersion::parse(c.highest);
        const std::string outcome = c.outcome;
        // Both plain outcomes are return values, true for an offer and false for nothing to do.
        // Refusals arrive as exceptions and are handled below.
        if (outcome == "offer" || outcome == "nothing") {
            EXPECT_EQ(judgeOffer(offer, claims, policy), outcome == "offer");
            continue;
        }
        try {
            judgeOffer(offer, claims, policy);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            // Matching a fragment of the message ties the refusal to its rule, so a case turned
            // down for a different reason still fails.
            EXPECT_NE(std::string(e.what()).find(outcome), std::string::npos) << e.what();
        }
    }
}

// ---- the record of installed versions ----------------------------------------

TEST(InstallRecord, KeepsTheHighestVersionEverInstalled) {
    TempDir dir;
    // The com.example folder is not created here, so recordInstalled has to make it. Reading
    // before that gives an empty result, not an error.
    const auto file = dir / "com.example" / "update-record.json";
    EXPECT_FALSE(readHighestInstalled(file));
    // The record goes from 0.2.0 to 0.4.0-rc.1, stays there for 0.3.0, rises to 0.4.0 because a
    // release outranks its own candidate, and ignores 0.1.0.
    for (const char* version : {"0.2.0", "0.4.0-rc.1", "0.3.0", "0.4.0", "0.1.0"})
        recordInstalled(file, *SemanticVersion::parse(version));
    EXPECT_EQ(readHighestInstalled(file), SemanticVersion::parse("0.4.0"));
    // Nothing is left over from the replacements.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST(InstallRecord, AnUnreadableRecordRefusesRatherThanForgets) {
    TempDir dir;
    const auto file = dir / "update-record.json";
    for (const char* bad : {"", "{", "[]", R"({"highestInstalled": 3})", R"({"highestInstalled": "new"})",
                            R"({"version": "0.2.0"})"}) {
        writeFile(file, bad);
        EXPECT_THROW(readHighestInstalled(file), std::runtime_error) << bad;
        // Writing must fail as well as reading. Replacing a damaged record with 0.2.0 could lower
        // a higher version that it held, and an empty file counts as damaged, unlike a missing
        // one.
        EXPECT_THROW(recordInstalled(file, *SemanticVersion::parse("0.2.0")), std::runtime_error) << bad;
    }
}

}  // namespace
}  // namespace vorandell
