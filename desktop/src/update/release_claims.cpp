/*
 * Reads the signed claims of a release from its trusted comment and decides whether a manifest's
 * offer may be installed. parseReleaseClaims splits the comment into fields and validates each
 * one; judgeOffer then holds the manifest against those claims, the clock and the versions already
 * known. Refusals are exceptions with a readable reason, whereas an offer that is merely not newer
 * is a plain false.
 */
#include "update/release_claims.h"

#include <cstdio>
#include <map>
#include <stdexcept>

namespace vorandell {
namespace {

using namespace std::chrono;

// Fields are separated by tabs and split at their first colon only, so "date:2026-12-01T10:00:00Z"
// keeps the colons of its time in the value.
std::map<std::string, std::string, std::less<>> fieldsOf(std::string_view comment) {
    std::map<std::string, std::string, std::less<>> fields;
    while (!comment.empty()) {
        const auto end = comment.find('\t');
        const auto field = comment.substr(0, end);
        comment = end == std::string_view::npos ? std::string_view() : comment.substr(end + 1);
        const auto colon = field.find(':');
        if (colon == std::string_view::npos) continue;  // free text, as minisign's own "hashed"
        // emplace does not overwrite, so a repeated name shows up as a failed insertion and is
        // refused instead of letting one of two values win.
        if (!fields.emplace(std::string(field.substr(0, colon)), std::string(field.substr(colon + 1))).second)
            throw std::runtime_error("the signed release names " + std::string(field.substr(0, colon)) + " twice");
    }
    return fields;
}

const std::string& required(const std::map<std::string, std::string, std::less<>>& fields, const char* name) {
    auto it = fields.find(name);
    if (it == fields.end() || it->second.empty())
        throw std::runtime_error(std::string("the signed release does not name its ") + name);
    return it->second;
}

// Rounds down to whole days: 47 hours give 1.
std::string days(seconds age) { return std::to_string(duration_cast<hours>(age).count() / 24); }

}  // namespace

std::optional<sys_seconds> parseUtcTimestamp(std::string_view text) {
    if (text.size() != 20) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Builds the expected layout position by position; '0' stands for any digit. The checks
        // here are what let number() subtract '0' without looking.
        const char expected = i == 4 || i == 7 ? '-' : i == 10 ? 'T' : i == 13 || i == 16 ? ':' : i == 19 ? 'Z' : '0';
        if (expected == '0' ? (c < '0' || c > '9') : c != expected) return std::nullopt;
    }
    auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    const year_month_day date{year(number(0, 4)), month(static_cast<unsigned>(number(5, 2))),
                              day(static_cast<unsigned>(number(8, 2)))};
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    // date.ok() catches days the calendar lacks, such as 2026-02-30. A leap second written as 60
    // is refused.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return sys_days(date) + hours(hour) + minutes(minute) + seconds(second);
}

// The query and fragment go first, since they may contain slashes: "/a/b.tar.gz?x=1/2" gives
// "b.tar.gz". Without any slash, rfind's npos plus 1 wraps to 0 and the whole text is kept.
std::string packageFileName(const std::string& url) {
    const auto end = url.find_first_of("?#");
    const auto path = url.substr(0, end);
    return path.substr(path.rfind('/') + 1);
}

ReleaseClaims parseReleaseClaims(std::string_view trustedComment) {
    const auto fields = fieldsOf(trustedComment);
    ReleaseClaims claims;
    claims.versionText = required(fields, "version");
    auto version = SemanticVersion::parse(claims.versionText);
    if (!version) throw std::runtime_error("the signed release version is not a semantic version: " + claims.versionText);
    claims.version = *version;
    claims.file = required(fields, "file");
    if (claims.file.find('/') != std::string::npos)
        throw std::runtime_error("the signed release file must be a bare file name: " + claims.file);
    claims.signedAtText = required(fields, "date");
    auto signedAt = parseUtcTimestamp(claims.signedAtText);
    if (!signedAt) throw std::runtime_error("the signed release date is not a UTC timestamp: " + claims.signedAtText);
    claims.signedAt = *signedAt;
    return claims;
}

bool judgeOffer(const ReleaseOffer& offer, const ReleaseClaims& claims, const UpdatePolicy& policy) {
    // Versions are compared by precedence, so a leading "v" or differing build metadata is no
    // mismatch.
    if (offer.version != claims.version)
        throw std::runtime_error("the manifest offers version " + offer.versionText + " but the signed release is " +
                                 claims.versionText);
    if (const auto file = packageFileName(offer.url); file != claims.file)
        throw std::runtime_error("the manifest points at " + file + " but the signed release is " + claims.file);
    // A pub_date that does not parse becomes an empty optional, which never equals the signed
    // time, so it is refused as well. A missing one is skipped.
    if (offer.pubDate && parseUtcTimestamp(*offer.pubDate) != claims.signedAt)
        throw std::runtime_error("the manifest dates the release " + *offer.pubDate + " but it was signed on " +
                                 claims.signedAtText);
    const auto age = duration_cast<seconds>(policy.now - claims.signedAt);
    // This comes before the version comparison, so a stale release is reported even when it offers
    // nothing new.
    if (age > policy.maxManifestAge)
        throw std::runtime_error("the release was signed on " + claims.signedAtText + ", " + days(age) +
                                 " days ago, older than the allowed " + days(policy.maxManifestAge) +
                                 " days: the update channel may be frozen");
    if (offer.version <= policy.running) return false;
    // Reached only for offers above the running version. Running 1.0.0 with 1.2.0 recorded, an
    // offer of 1.1.0 or 1.2.0 throws, while 1.0.0 has already returned false.
    if (policy.highestInstalled && offer.version <= *policy.highestInstalled)
        throw std::runtime_error("version " + offer.versionText + " is not newer than " +
                                 policy.highestInstalled->toString() + ", installed before: refusing a rollback");
    return true;
}

}  // namespace vorandell
