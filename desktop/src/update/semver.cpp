/*
 * Parses, prints and orders semantic versions. Parsing peels the text from the right, build
 * metadata first and then the pre-release, until three plain numbers remain; failure is an empty
 * optional. The ordering relies on what parsing guarantees, namely non-empty identifiers and no
 * leading zeros in numeric ones.
 */
#include "update/semver.h"

#include <algorithm>
#include <charconv>
#include <tuple>

namespace vorandell {
namespace {

bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool validIdentifier(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    });
}

// Accepts "0" but not "01". A number beyond 64 bits makes from_chars report an error and is
// refused, not wrapped.
std::optional<std::uint64_t> numericPart(std::string_view s) {
    if (!allDigits(s) || (s.size() > 1 && s.front() == '0')) return std::nullopt;
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// Empty pieces are kept, so "1..2" gives three parts and an empty text gives one; callers rely on
// this to reject stray dots. The views point into s and must not outlive it.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        auto pos = s.find(sep, start);
        parts.push_back(s.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start));
        if (pos == std::string_view::npos) return parts;
        start = pos + 1;
    }
}

std::strong_ordering compareIdentifiers(const std::string& a, const std::string& b) {
    const bool aNum = allDigits(a), bNum = allDigits(b);
    if (aNum && bNum) {
        // With no leading zeros, the longer number is the larger, so 9 sorts before 10 and
        // identifiers of any length compare without overflow.
        if (a.size() != b.size()) return a.size() <=> b.size();
        return a.compare(b) <=> 0;
    }
    // Numeric identifiers rank below alphanumeric ones.
    if (aNum != bNum) return aNum ? std::strong_ordering::less : std::strong_ordering::greater;
    return a.compare(b) <=> 0;
}

}  // namespace

std::optional<SemanticVersion> SemanticVersion::parse(std::string_view text) {
    if (!text.empty() && text.front() == 'v') text.remove_prefix(1);
    // Build metadata must go before the search for a dash, because it may contain one: "1.2.3+a-b"
    // has no pre-release.
    if (auto plus = text.find('+'); plus != std::string_view::npos) {
        for (auto id : split(text.substr(plus + 1), '.'))
            if (!validIdentifier(id)) return std::nullopt;
        text = text.substr(0, plus);
    }
    SemanticVersion version;
    if (auto dash = text.find('-'); dash != std::string_view::npos) {
        for (auto id : split(text.substr(dash + 1), '.')) {
            // The leading-zero rule applies here but not to build metadata, which is never
            // compared.
            if (!validIdentifier(id) || (allDigits(id) && id.size() > 1 && id.front() == '0')) return std::nullopt;
            version.prerelease.emplace_back(id);
        }
        text = text.substr(0, dash);
    }
    auto core = split(text, '.');
    if (core.size() != 3) return std::nullopt;
    auto major = numericPart(core[0]), minor = numericPart(core[1]), patch = numericPart(core[2]);
    if (!major || !minor || !patch) return std::nullopt;
    version.major = *major;
    version.minor = *minor;
    version.patch = *patch;
    return version;
}

// A leading "v" and build metadata are not stored, so they do not reappear here.
std::string SemanticVersion::toString() const {
    std::string out = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    for (std::size_t i = 0; i < prerelease.size(); ++i) out += (i == 0 ? "-" : ".") + prerelease[i];
    return out;
}

std::strong_ordering operator<=>(const SemanticVersion& a, const SemanticVersion& b) {
    if (auto c = std::tie(a.major, a.minor, a.patch) <=> std::tie(b.major, b.minor, b.patch); c != 0) return c;
    // A release outranks any of its pre-releases.
    if (a.prerelease.empty() != b.prerelease.empty())
        return a.prerelease.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
    const auto n = std::min(a.prerelease.size(), b.prerelease.size());
    for (std::size_t i = 0; i < n; ++i)
        if (auto c = compareIdentifiers(a.prerelease[i], b.prerelease[i]); c != 0) return c;
    // When all shared identifiers are equal, the longer list wins: 1.0.0-rc.1 comes before
    // 1.0.0-rc.1.1.
    return a.prerelease.size() <=> b.prerelease.size();
}

bool operator==(const SemanticVersion& a, const SemanticVersion& b) { return (a <=> b) == 0; }

}  // namespace vorandell
