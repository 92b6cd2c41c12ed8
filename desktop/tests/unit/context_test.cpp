#include "app/context.h"

#include <gtest/gtest.h>

#include <map>

namespace vorandell {
namespace {

SettingLookup settingsFrom(std::map<std::string, std::string> values) {
    return [values](const char* name) -> std::optional<std::string> {
        auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}

AppContext build(std::string_view config, std::map<std::string, std::string> settings = {}, bool dev = false) {
    settings.emplace("HOME", "/home/ana");
    return buildContext(config, embeddedContent(), settingsFrom(std::move(settings)), dev, "/opt/vorandell/run");
}

TEST(AppContext, ReadsTheShippedConfiguration) {
    const auto context = build(embeddedConfig());
    EXPECT_EQ(context.productName, "VORANDELL Platform");
    EXPECT_EQ(context.versionText, "0.1.0");
    EXPECT_EQ(context.entryUrl, "app://localhost/");
    EXPECT_EQ(context.pageOrigin, "app://localhost");
    EXPECT_EQ(context.window.label, "main");
    EXPECT_EQ(context.window.title, "VORANDELL Platform");
    EXPECT_EQ(context.window.width, 1360);
    EXPECT_EQ(context.window.height, 860);
    EXPECT_EQ(context.window.minWidth, 960);
    EXPECT_EQ(context.window.minHeight, 640);
    EXPECT_TRUE(context.updater.endpoint.starts_with("https://"));
    EXPECT_TRUE(context.updater.endpoint.ends_with("/desktop/latest.json"));
    EXPECT_EQ(context.updater.windowsInstallMode, "passive");
    EXPECT_TRUE(context.updater.extraCaFile.empty());
    EXPECT_EQ(context.updater.maxPackageBytes, 256u << 20);
    EXPECT_EQ(context.updater.maxManifestAge, std::chrono::days(30));
    EXPECT_EQ(context.updater.recordFile,
              "/home/ana/.local/share/" + context.identifier + "/update-record.json");
    // Three dot-separated labels, the last being "platform".
    EXPECT_EQ(std::count(context.identifier.begin(), context.identifier.end(), '.'), 2);
    EXPECT_TRUE(context.identifier.ends_with(".platform"));
}

TEST(AppContext, DevelopmentBuildsLoadTheDevServer) {
    const auto context = build(embeddedConfig(), {}, true);
    EXPECT_EQ(context.entryUrl, "http://localhost:5273");
    EXPECT_EQ(context.pageOrigin, "http://localhost:5273");
}

TEST(AppContext, SettingsReplaceTheUpdateEndpointKeyAndCa) {
    const std::string key =
        "RWQf6LRCGA9i53mlYecO4IzT51TGPpvWucNSCh1CBM0QTaLn73Y7GFO3";  // minisign documentation example
    const auto context = build(embeddedConfig(), {{"VORANDELL_UPDATE_ENDPOINT", "https://127.0.0.1:9/latest.json"},
                                                  {"VORANDELL_UPDATE_PUBLIC_KEY", key},
                                                  {"VORANDELL_UPDATE_CA_FILE", "/tmp/ca.pem"}});
    EXPECT_EQ(context.updater.endpoint, "https://127.0.0.1:9/latest.json");
    EXPECT_EQ(context.updater.publicKey.key, MinisignPublicKey::parse(key).key);
    EXPECT_EQ(context.updater.extraCaFile, "/tmp/ca.pem");
}

TEST(AppContext, SettingsPlaceTheUpdateRecordAndCapThePackage) {
    const auto context = build(embeddedConfig(), {{"XDG_DATA_HOME", "/data"},
                                                  {"VORANDELL_UPDATE_MAX_PACKAGE_BYTES", "4096"}});
    EXPECT_EQ(context.updater.recordFile, "/data/" + context.identifier + "/update-record.json");
    EXPECT_EQ(context.updater.maxPackageBytes, 4096u);
    // A relative XDG_DATA_HOME is invalid for the base-directory rules and ignored.
    EXPECT_EQ(build(embeddedConfig(), {{"XDG_DATA_HOME", "data"}}).updater.recordFile.parent_path().parent_path(),
              "/home/ana/.local/share");
}

TEST(AppContext, TheApiAddressSettingTakesOnlyPlainWebAddresses) {
    EXPECT_EQ(build(embeddedConfig()).apiUrl, "");
    const std::pair<const char*, const char*> accepted[] = {
        {"http://127.0.0.1:8787/api/v1", "http://127.0.0.1:8787/api/v1"},
        {"https://work.example.org/api/v1/", "https://work.example.org/api/v1"},
        {"https://work.example.org", "https://work.example.org"},
    };
    for (const auto& [value, kept] : accepted)
        EXPECT_EQ(build(embeddedConfig(), {{"VORANDELL_API_URL", value}}).apiUrl, kept) << value;
    for (const char* refused : {"ftp://example.org/api", "javascript:alert(1)//", "work.example.org/api",
                                "https://user:secret@example.org/api", "https:///api", "https://example.org/api?x=1",
                                "https://example.org/api#top", "https://example.org/a\"b", "https://example.org/a b"})
        EXPECT_THROW(build(embeddedConfig(), {{"VORANDELL_API_URL", refused}}), std::runtime_error) << refused;
}

TEST(AppContext, FailsOnABrokenConfiguration) {
    auto config = nlohmann::json::parse(embeddedConfig());
    auto without = [&](const char* a, const char* b = nullptr) {
        auto copy = config;
        b ? copy[a].erase(b) : copy.erase(a);
        return copy.dump();
    };
    auto with = [&](const nlohmann::json::json_pointer& at, nlohmann::json value) {
        auto copy = config;
        copy[at] = std::move(value);
        return copy.dump();
    };
    using P = nlohmann::json::json_pointer;
    for (const auto& bad : {std::string("{"), without("version"), without("window", "minWidth"), without("updater"),
                            with(P("/version"), "zero"), with(P("/window/width"), -5),
                            with(P("/updater/endpoints"), nlohmann::json::array()),
                            with(P("/updater/pubkey"), "not a key"), with(P("/permissions/main/0"), "dialog"),
                            without("updater", "maxPackageBytes"), with(P("/updater/maxPackageBytes"), 0),
                            with(P("/updater/maxPackageBytes"), -1), with(P("/updater/maxManifestAgeDays"), "30"),
                            without("updater", "maxManifestAgeDays")})
        EXPECT_THROW(build(bad), std::runtime_error) << bad.substr(0, 120);
    EXPECT_THROW(build(embeddedConfig(), {{"VORANDELL_UPDATE_PUBLIC_KEY", "garbage"}}), std::runtime_error);
    for (const char* cap : {"0", "-5", "12kB", "big", "99999999999999999999999"})
        EXPECT_THROW(build(embeddedConfig(), {{"VORANDELL_UPDATE_MAX_PACKAGE_BYTES", cap}}), std::runtime_error)
            << cap;
}

}  // namespace
}  // namespace vorandell
