/*
 * Turns the body of a release manifest into a ReleaseOffer, or throws std::runtime_error naming
 * the first problem found. The version and notes come from the top level, while the package
 * address and signature come from the entry matching the caller's platform keys. The signature is
 * only carried along as text here.
 */
#include "update/manifest.h"

#include <cctype>
#include <stdexcept>

namespace vorandell {
namespace {

// An absent field and an explicit null both give nullopt; a value of another type throws instead
// of being treated as absent.
std::optional<std::string> optionalText(const nlohmann::json& object, const char* field) {
    auto it = object.find(field);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) throw std::runtime_error(std::string("manifest field ") + field + " must be text");
    return it->get<std::string>();
}

// Empty text counts as missing. `where` only prefixes the error, as in
// "platforms.linux-x86_64.url".
std::string requiredText(const nlohmann::json& object, const char* field, const std::string& where) {
    auto value = optionalText(object, field);
    if (!value || value->empty()) throw std::runtime_error("manifest has no " + where + field);
    return *value;
}

const char* osName() {
#if defined(_WIN32)
    return "windows";
#elif defined(__APPLE__)
    return "darwin";
#else
    return "linux";
#endif
}

const char* archName() {
#if defined(__x86_64__) || defined(_M_X64)
    return "x86_64";
#elif defined(__aarch64__) || defined(_M_ARM64)
    return "aarch64";
#elif defined(__i386__) || defined(_M_IX86)
    return "i686";
#else
    return "unknown";
#endif
}

const char* packageKind() {
#if defined(_WIN32)
    return "msi";
#else
    return "tar.gz";
#endif
}

}  // namespace

// Most specific key first, since the parser takes the first match: "linux-x86_64-tar.gz", then
// "linux-x86_64".
std::vector<std::string> platformKeys() {
    const std::string base = std::string(osName()) + "-" + archName();
    return {base + "-" + packageKind(), base};
}

bool isHttpsUrl(const std::string& url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

ReleaseOffer parseReleaseManifest(const std::string& body, const std::vector<std::string>& keys) {
    // With exceptions off, bad JSON comes back as a discarded value, tested next.
    auto manifest = nlohmann::json::parse(body, nullptr, false);
    if (manifest.is_discarded() || !manifest.is_object()) throw std::runtime_error("manifest is not a JSON object");

    ReleaseOffer offer;
    offer.versionText = requiredText(manifest, "version", "");
    auto version = SemanticVersion::parse(offer.versionText);
    if (!version) throw std::runtime_error("manifest version is not a semantic version: " + offer.versionText);
    offer.version = *version;
    offer.notes = optionalText(manifest, "notes");
    offer.pubDate = optionalText(manifest, "pub_date");

    // Without "platforms", the address and signature are read from the top level.
    const nlohmann::json* entry = &manifest;
    std::string where;
    if (auto platforms = manifest.find("platforms"); platforms != manifest.end()) {
        if (!platforms->is_object()) throw std::runtime_error("manifest platforms must be an object");
        entry = nullptr;
        for (const auto& key : keys) {
            // A key whose value is not an object is passed over, so a later key can still match.
            if (auto it = platforms->find(key); it != platforms->end() && it->is_object()) {
                entry = &*it;
                where = "platforms." + key + ".";
                break;
            }
        }
        // `keys` must not be empty here, because front() needs an element.
        if (!entry) throw std::runtime_error("manifest offers nothing for platform " + keys.front());
    }
    offer.url = requiredText(*entry, "url", where);
    offer.signature = requiredText(*entry, "signature", where);
    if (!isHttpsUrl(offer.url)) throw std::runtime_error("package address must use HTTPS: " + offer.url);
    // Moved last, because `entry` points into the manifest.
    offer.raw = std::move(manifest);
    return offer;
}

}  // namespace vorandell
