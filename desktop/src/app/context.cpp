/*
 * Turns the JSON configuration, the embedded content and a few environment settings into one
 * AppContext. Small checked readers fetch each required field and throw std::runtime_error at the
 * first one that is absent or of the wrong kind, so buildContext returns a complete context or
 * none at all. The updater's address, key and size limit are read from the configuration first and
 * then replaced by a setting if there is one. Settings come in through a lookup function, so a
 * caller can supply values from somewhere other than the process environment.
 */
#include "app/context.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <stdexcept>

namespace vorandell {
namespace {

using nlohmann::json;

// The reference points into the parsed configuration, so it is valid only while that JSON value
// lives. On a value that is not an object, find gives end(), so a "window" entry holding plain
// text is reported as lacking its first field.
const json& member(const json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end()) throw std::runtime_error(std::string("configuration lacks ") + name);
    return *it;
}

std::string text(const json& object, const char* name) {
    const auto& value = member(object, name);
    if (!value.is_string() || value.get<std::string>().empty())
        throw std::runtime_error(std::string("configuration field ") + name + " must be non-empty text");
    return value.get<std::string>();
}

// Fractions such as 1360.0 are refused too, because the JSON library stores them as floating point
// and not as integers.
int pixels(const json& object, const char* name) {
    const auto& value = member(object, name);
    if (!value.is_number_integer() || value.get<int>() <= 0)
        throw std::runtime_error(std::string("configuration field window.") + name + " must be a positive integer");
    return value.get<int>();
}

// "http://localhost:5273/x" -> "http://localhost:5273"
std::string originOf(const std::string& url) {
    auto scheme = url.find("://");
    if (scheme == std::string::npos) throw std::runtime_error("not an absolute address: " + url);
    auto pathStart = url.find('/', scheme + 3);
    return url.substr(0, pathStart);
}

// The parser stores a non-negative integer as unsigned, so this one test refuses -1, 1.5 and text
// alike; zero needs its own check.
std::uint64_t positive(const json& object, const char* name) {
    const auto& value = member(object, name);
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() == 0)
        throw std::runtime_error(std::string("configuration field updater.") + name + " must be a positive integer");
    return value.get<std::uint64_t>();
}

// Settings arrive as text, unlike the JSON numbers that positive() reads. For "12x" stoull stops
// after two characters, and used (2) differs from the size (3), so the value is refused and not
// cut to 12.
std::uint64_t positiveSetting(const std::string& text, const char* name) {
    std::size_t used = 0;
    unsigned long long value = 0;
    try {
        value = std::stoull(text, &used);
    } catch (const std::exception&) {
        // Text without digits or a number too large for the type ends up here; zero sends it to
        // the same error as other bad input.
        used = 0;
    }
    // stoull accepts "-5" and wraps it to a huge positive number, so the sign has to be checked
    // separately.
    if (used == 0 || used != text.size() || value == 0 || text.front() == '-')
        throw std::runtime_error(std::string(name) + " must be a positive whole number");
    return value;
}

// Where the desktop keeps per-user data ($XDG_DATA_HOME, else ~/.local/share).
std::filesystem::path userDataHome(const SettingLookup& settings) {
    // A relative XDG_DATA_HOME is ignored, not reported, and HOME decides instead; otherwise the
    // folder would depend on the directory the host was started from.
    if (auto xdg = settings("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) return *xdg;
    if (auto home = settings("HOME")) return std::filesystem::path(*home) / ".local" / "share";
    throw std::runtime_error("neither XDG_DATA_HOME nor HOME names a folder for the host's data");
}

// An http(s) address with a host and nothing a page could be tricked by: no user or password,
// query or fragment. A trailing slash is dropped, as the client joins paths with one.
std::string apiAddress(std::string url) {
    const auto fail = [&] { return std::runtime_error("VORANDELL_API_URL must be an http(s) address without credentials, query or fragment: " + url); };
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) throw fail();
    const auto name = url.substr(0, scheme);
    if (name != "http" && name != "https") throw fail();
    const auto authorityEnd = url.find('/', scheme + 3);
    const auto authority = url.substr(scheme + 3, authorityEnd == std::string::npos ? std::string::npos : authorityEnd - scheme - 3);
    if (authority.empty() || authority.find('@') != std::string::npos) throw fail();
    if (url.find_first_of("?# \"\\<>") != std::string::npos) throw fail();
    while (url.size() > scheme + 3 + authority.size() && url.back() == '/') url.pop_back();
    return url;
}

}  // namespace

SettingLookup environmentSettings() {
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        // An empty variable counts as unset, so the value_or defaults in buildContext apply to it
        // as well.
        if (!value || !*value) return std::nullopt;
        return std::string(value);
    };
}

AppContext buildContext(std::string_view configJson, const EmbeddedContent& content, const SettingLookup& settings,
                        bool developmentPage, std::filesystem::path executable) {
    // With exceptions turned off, the parser returns a discarded value for malformed JSON, which
    // the next line reports in the same way as a non-object.
    const auto config = json::parse(configJson, nullptr, false);
    if (config.is_discarded() || !config.is_object()) throw std::runtime_error("configuration is not a JSON object");

    AppContext context;
    context.productName = text(config, "productName");
    context.versionText = text(config, "version");
    auto version = SemanticVersion::parse(context.versionText);
    if (!version) throw std::runtime_error("configuration version is not a semantic version");
    context.version = *version;
    context.identifier = text(config, "identifier");

    // pageOrigin is derived from the address that is really loaded, so in development the dev
    // server's origin becomes the one the dispatcher accepts, and the embedded page's origin does
    // not.
    const auto pageUrl = developmentPage ? text(config, "devUrl") : text(config, "origin") + "/";
    context.entryUrl = pageUrl;
    context.pageOrigin = originOf(pageUrl);

    const auto& window = member(config, "window");
    // These values are matched to the WindowConfig fields by position. Four of them are plain
    // ints, so a changed order would still compile and silently swap sizes.
    context.window = {text(window, "label"),     text(window, "title"),      pixels(window, "width"),
                      pixels(window, "height"),  pixels(window, "minWidth"), pixels(window, "minHeight")};
    context.permissions = PermissionTable::fromJson(member(config, "permissions"));

    context.content = std::make_shared<ContentTable>(content);
    // Checked here so that a build without its entry page fails at start-up and not with an empty
    // window.
    if (!context.content->contains("index.html")) throw std::runtime_error("embedded content has no index.html");

    const auto& updater = member(config, "updater");
    const auto& endpoints = member(updater, "endpoints");
    if (!endpoints.is_array() || endpoints.size() != 1 || !endpoints[0].is_string())
        throw std::runtime_error("configuration must name exactly one update endpoint");
    context.updater.endpoint = settings("VORANDELL_UPDATE_ENDPOINT").value_or(endpoints[0].get<std::string>());
    // The argument of value_or is evaluated even when the setting exists, so the configuration
    // must hold a pubkey in either case.
    context.updater.publicKey =
        MinisignPublicKey::parse(settings("VORANDELL_UPDATE_PUBLIC_KEY").value_or(text(updater, "pubkey")));
    context.updater.extraCaFile = settings("VORANDELL_UPDATE_CA_FILE").value_or("");
    context.updater.windowsInstallMode = text(member(updater, "windows"), "installMode");
    context.updater.maxPackageBytes = positive(updater, "maxPackageBytes");
    if (auto cap = settings("VORANDELL_UPDATE_MAX_PACKAGE_BYTES"))
        context.updater.maxPackageBytes = positiveSetting(*cap, "VORANDELL_UPDATE_MAX_PACKAGE_BYTES");
    // The configuration counts days while the field holds seconds; the conversion is implicit, so
    // 30 becomes 2592000.
    context.updater.maxManifestAge = std::chrono::days(positive(updater, "maxManifestAgeDays"));
    context.updater.recordFile = userDataHome(settings) / context.identifier / "update-record.json";

    // Left empty when the setting is absent, which tells the page to keep its built-in address.
    if (auto api = settings("VORANDELL_API_URL")) context.apiUrl = apiAddress(*api);

    context.executable = std::move(executable);
    return context;
}

}  // namespace vorandell
