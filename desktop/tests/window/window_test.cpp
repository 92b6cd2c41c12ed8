// Starts the real host under Xvfb with the probe page embedded and checks the
// window, the served page, the command bridge, persistence and self-update.
// Run with dbus-run-session and xvfb-run (see the CTest registration).

#include "host_process.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <sstream>
#include <thread>

namespace vorandell::test {
namespace {

using nlohmann::json;

constexpr const char* kMainTitle = "^VORANDELL Platform$";

// ---- X11 helpers (xdotool) ---------------------------------------------------

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

std::vector<std::string> visibleWindows(const std::string& titlePattern) {
    std::vector<std::string> ids;
    try {
        std::istringstream out(captureOutput({"xdotool", "search", "--onlyvisible", "--name", titlePattern}));
        for (std::string id; out >> id;) ids.push_back(id);
    } catch (const std::runtime_error&) {
        // xdotool fails when nothing matches.
    }
    return ids;
}

// Polls for windows; a hang guard, not a timing assertion.
std::vector<std::string> waitForWindows(const std::string& titlePattern, std::size_t count,
                                        const std::vector<std::string>& excluding = {}) {
    for (int attempt = 0; attempt < 600; ++attempt) {
        auto ids = visibleWindows(titlePattern);
        std::erase_if(ids, [&](const auto& id) { return std::ranges::count(excluding, id) > 0; });
        if (ids.size() == count) return ids;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    throw std::runtime_error("no window titled " + titlePattern);
}

Geometry geometryOf(const std::string& window) {
    std::istringstream out(captureOutput({"xdotool", "getwindowgeometry", "--shell", window}));
    Geometry g;
    for (std::string line; std::getline(out, line);) {
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const auto name = line.substr(0, eq);
        const int value = std::stoi(line.substr(eq + 1));
        if (name == "X") g.x = value;
        if (name == "Y") g.y = value;
        if (name == "WIDTH") g.width = value;
        if (name == "HEIGHT") g.height = value;
    }
    return g;
}

// Width and height of the window's first icon image ("_NET_WM_ICON(CARDINAL) = 16, 16"),
// or xprop's "not found".
std::string windowIcon(const std::string& window) {
    return captureOutput({"xprop", "-id", window, "-len", "8", "_NET_WM_ICON"});
}

constexpr const char* kHasIcon = "_NET_WM_ICON(CARDINAL) = ";

// Asks the window to close the way a window manager's close button does.
void requestClose(const std::string& window) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::stoul(window);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
}

// Presses a key in a message box until it closes: a box that has just
// appeared may not take input yet.
void answerMessageBox(const std::string& window, const std::string& key) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (std::ranges::count(visibleWindows("."), window) == 0) return;
        runProgram({"xdotool", "windowfocus", window});
        runProgram({"xdotool", "key", "--clearmodifiers", key});
        // Long enough that a box which did take the key is gone before the next try.
        for (int wait = 0; wait < 20 && std::ranges::count(visibleWindows("."), window) > 0; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    FAIL() << "the message box did not close";
}

// ---- one run of the probe page ----------------------------------------------

struct Session {
    json load, bridge, dialog, confirmOpen, confirm, updateCheck, updateInstall, resized, deep;
    Geometry opened, shrunk;
    std::string sizeHints;  // WM_NORMAL_HINTS as xprop prints them
    std::string icon;       // the start of _NET_WM_ICON as xprop prints it
    bool restarted = false;
};

// Walks the probe page through its steps, acting on the window where it waits
// for the user: answers the message box with Return and the confirmation with
// Escape, then tries to shrink the window to 500 x 300.
Session runProbe(HostProcess& host) {
    Session s;
    s.load = host.waitFor("load");
    const auto main = waitForWindows(kMainTitle, 1).front();
    s.opened = geometryOf(main);
    s.sizeHints = captureOutput({"xprop", "-id", main, "WM_NORMAL_HINTS"});
    s.icon = windowIcon(main);
    s.bridge = host.waitFor("bridge");

    host.waitFor("dialog-open");
    answerMessageBox(waitForWindows("^Probe question$", 1).front(), "Return");
    s.dialog = host.waitFor("dialog");

    s.confirmOpen = host.waitFor("confirm-open");
    answerMessageBox(waitForWindows(kMainTitle, 1, {main}).front(), "Escape");
    s.confirm = host.waitFor("confirm");

    s.updateCheck = host.waitFor("update-check");
    if (s.updateCheck.contains("ok") && s.updateCheck["ok"].is_object()) {
        s.updateInstall = host.waitFor("update-install");
        if (s.updateInstall["install"].contains("ok")) {
            host.waitFor("restarting");
            s.restarted = true;
            return s;
        }
    }

    host.waitFor("waiting-resize");
    EXPECT_EQ(runProgram({"xdotool", "windowsize", main, "500", "300"}), 0);
    s.resized = host.waitFor("resized");
    s.deep = host.waitFor("deep");
    // Read after the page has reloaded twice: without a window manager the
    // server applies 500 x 300 first and GTK then restores the minimum.
    s.shrunk = geometryOf(main);
    return s;
}

// ---- fixture -----------------------------------------------------------------

class HostWindowTest : public ::testing::Test {
protected:
    // A private home per test: WebKit keeps its data under the XDG folders.
    EnvChanges hostEnv(EnvChanges extra = {}) const {
        EnvChanges env{{"HOME", home.path().string()},
                       {"XDG_DATA_HOME", (home / "data").string()},
                       {"XDG_CACHE_HOME", (home / "cache").string()},
                       {"XDG_CONFIG_HOME", (home / "config").string()},
                       {"XDG_RUNTIME_DIR", runtimeDir().string()},
                       {"GTK_A11Y", "none"},
                       {"VORANDELL_CONSOLE_STDOUT", "1"},
                       // Nothing listens there: the update check fails at once.
                       {"VORANDELL_UPDATE_ENDPOINT", "https://127.0.0.1:1/desktop/latest.json"}};
        for (auto& [name, value] : extra) env[name] = value;
        return env;
    }

    fs::path runtimeDir() const {
        const auto dir = home / "runtime";
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::owner_all);
        return dir;
    }

    fs::path logFile(const std::string& name) const { return home / (name + ".log"); }

    static void expectEntrySession(const Session& s, int runs) {
        EXPECT_EQ(s.load["path"], "/");
        EXPECT_EQ(s.load["host"], true);
        EXPECT_EQ(s.load["lang"], "es");
        EXPECT_EQ(s.load["title"], "VORANDELL Platform");
        EXPECT_EQ(s.load["styleType"], "text/css; charset=utf-8");
        EXPECT_EQ(s.load["runs"], runs);
        EXPECT_EQ(s.load["width"], 1360);
        EXPECT_EQ(s.load["height"], 860);
        EXPECT_EQ(s.opened.width, 1360);
        EXPECT_EQ(s.opened.height, 860);
        // Centred on the 1920 x 1080 screen the tests run with.
        EXPECT_EQ(s.opened.x, (1920 - 1360) / 2);
        EXPECT_EQ(s.opened.y, (1080 - 860) / 2);
    }

    TempDir home;
};

TEST_F(HostWindowTest, OpensTheWindowServesDeepRoutesAndAnswersTheBridge) {
    HostProcess host(PROBE_HOST, hostEnv());
    const auto s = runProbe(host);
    expectEntrySession(s, 0);

    // Notification permission turned "granted" without anyone being asked.
    EXPECT_EQ(s.bridge["notificationPermission"], "granted");
    EXPECT_EQ(s.bridge["granted"], json({{"ok", true}}));
    EXPECT_EQ(s.bridge["version"], json({{"ok", "0.1.0"}}));
    EXPECT_EQ(s.bridge["notify"], json({{"ok", true}}));
    ASSERT_TRUE(s.bridge["refused"].contains("error"));
    EXPECT_NE(s.bridge["refused"]["error"].get<std::string>().find("not allowed"), std::string::npos);
    EXPECT_TRUE(s.bridge["malformed"].contains("error"));
    // An inner frame, even of the host's own content, gets no bridge.
    EXPECT_EQ(s.bridge["frame"], json({{"bridge", false}, {"handler", false}}));

    EXPECT_EQ(s.dialog["answer"], json({{"ok", "Actualizar"}}));
    EXPECT_EQ(s.confirmOpen["pending"], true);
    EXPECT_EQ(s.confirm["answer"], false);
    EXPECT_TRUE(s.updateCheck.contains("error")) << s.updateCheck;

    // The window declares its minimum and shrinking to 500 x 300 stops there.
    EXPECT_NE(s.sizeHints.find("minimum size: 960 by 640"), std::string::npos) << s.sizeHints;
    EXPECT_EQ(s.shrunk.width, 960);
    EXPECT_EQ(s.shrunk.height, 640);

    // The deep route was loaded and then reloaded; both times the entry page answered.
    std::vector<json> deepLoads;
    for (const auto& r : host.reports())
        if (r["step"] == "load" && r["path"] == "/tasks") deepLoads.push_back(r);
    ASSERT_EQ(deepLoads.size(), 2u);
    for (const auto& load : deepLoads) {
        EXPECT_EQ(load["page"], "entry");
        EXPECT_EQ(load["title"], "VORANDELL Platform");
    }
    // The page inside lays out at the minimum size too.
    EXPECT_EQ(deepLoads.back()["width"], 960);
    EXPECT_EQ(deepLoads.back()["height"], 640);
    EXPECT_EQ(s.deep["search"], "?taskId=7");
    EXPECT_EQ(host.waitForExit(), 0);
}

TEST_F(HostWindowTest, KeepsLocalStorageAndReopensAtTheInitialSize) {
    for (int run = 0; run < 2; ++run) {
        HostProcess host(PROBE_HOST, hostEnv());
        const auto s = runProbe(host);
        // The second run finds what the first wrote, and opens at 1360 x 860
        // although the first ended at the minimum size.
        expectEntrySession(s, run);
        EXPECT_EQ(host.waitForExit(), 0);
    }
}

TEST_F(HostWindowTest, ProductHostOpensItsWindowAndEndsWhenItCloses) {
    HostProcess host(PRODUCT_HOST, hostEnv());
    const auto main = waitForWindows(kMainTitle, 1).front();
    const auto g = geometryOf(main);
    EXPECT_EQ(g.width, 1360);
    EXPECT_EQ(g.height, 860);
    // The icon the build laid out beside the executable.
    EXPECT_NE(windowIcon(main).find(kHasIcon), std::string::npos) << windowIcon(main);
    requestClose(main);
    EXPECT_EQ(host.waitForExit(), 0);
}

TEST_F(HostWindowTest, FailedStartsReportTheirCause) {
    struct Case {
        EnvChanges env;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {hostEnv({{"VORANDELL_UPDATE_PUBLIC_KEY", "not a key"}}), 101,
         "the generated context failed during creation"},
        {hostEnv({{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}}), 1,
         "error while running VORANDELL desktop shell: cannot open a display"},
    };
    for (const auto& c : cases) {
        const auto log = logFile("failed-start");
        fs::remove(log);
        EXPECT_EQ(waitForChild(spawnWithEnv({PROBE_HOST}, c.env, {}, log)), c.status);
        EXPECT_NE(readFile(log).find(c.message), std::string::npos) << readFile(log);
    }
}

// ---- self-update ---------------------------------------------------------------

// Serves a folder over HTTPS on 127.0.0.1 with a certificate made for the test.
class HttpsServer {
public:
    HttpsServer(const fs::path& root, const fs::path& certificate, const fs::path& key, const fs::path& log) {
        pid_ = spawnWithEnv({"openssl", "s_server", "-WWW", "-accept", "127.0.0.1:0", "-cert", certificate.string(),
                             "-key", key.string()},
                            {}, root, log);
        for (int attempt = 0; attempt < 300 && port_ == 0; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const auto text = readFile(log);
            if (auto at = text.find("ACCEPT 127.0.0.1:"); at != std::string::npos)
                port_ = std::stoi(text.substr(at + 17));
        }
        if (port_ == 0) throw std::runtime_error("the HTTPS test server did not start");
    }
    ~HttpsServer() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + "/" + path; }
    int port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// Members are public so that the attacks below can reach what was published.
class HostUpdateTest : public HostWindowTest {
public:
    void SetUp() override {
        keys = makeMinisignKeys(home.path(), "release");
        otherKeys = makeMinisignKeys(home.path(), "other");
        fs::create_directories(www);
        ASSERT_EQ(runProgram({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256",
                              "-nodes", "-keyout", (home / "key.pem").string(), "-out", (home / "cert.pem").string(),
                              "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"}),
                  0);
        server = std::make_unique<HttpsServer>(www, home / "cert.pem", home / "key.pem", logFile("https"));

        // An installation of version 0.1.0 as the Linux package lays it out.
        fs::create_directories(installDir);
        fs::copy_file(PROBE_HOST, installDir / "vorandell-desktop");
        writeFile(installDir / "package.json",
                  R"({"name":"vorandell","version":"0.1.0","executable":"vorandell-desktop"})");
    }

    static constexpr const char* kPackageName = "vorandell-desktop-0.2.0-linux-x86_64.tar.gz";

    // Packages the 0.2.0 build with the release script as `version`, signed
    // with `signer`, and publishes the manifest the script writes.
    void publish(const MinisignKeys& signer, const std::string& version = "0.2.0") {
        for (const auto& entry : fs::directory_iterator(www)) fs::remove_all(entry.path());
        ASSERT_EQ(runProgram({PACKAGE_SCRIPT, "--binary", PROBE_NEXT_HOST, "--share", HOST_SHARE_DIR, "--version",
                              version, "--out", www.string(), "--secret-key", signer.secretKey.string(), "--arch", "x86_64",
                              "--base-url", server->url(""), "--notes", "Mejoras"}),
                  0);
    }

    json manifest() const { return json::parse(readFile(www / "latest.json")); }
    void setManifest(const json& value) const { writeFile(www / "latest.json", value.dump(2)); }
    json& entry(json& value) const { return value["platforms"]["linux-x86_64"]; }
    fs::path package() const { return www / kPackageName; }

    EnvChanges updateEnv(const std::string& endpoint, EnvChanges extra = {}) const {
        extra.emplace("VORANDELL_UPDATE_ENDPOINT", endpoint);
        extra.emplace("VORANDELL_UPDATE_PUBLIC_KEY", keys.setting());
        extra.emplace("VORANDELL_UPDATE_CA_FILE", (home / "cert.pem").string());
        return hostEnv(extra);
    }

    // Runs the installed program once; it must keep running and leave the
    // installation as it was.
    Session runUnchanged(const std::string& endpoint, const EnvChanges& extra = {}) {
        const auto before = readFile(installDir / "vorandell-desktop");
        HostProcess host(installDir / "vorandell-desktop", updateEnv(endpoint, extra));
        auto s = runProbe(host);
        EXPECT_FALSE(s.restarted);
        EXPECT_EQ(host.waitForExit(), 0);
        EXPECT_TRUE(readFile(installDir / "vorandell-desktop") == before) << "the installed program changed";
        EXPECT_NE(readFile(installDir / "package.json").find("\"0.1.0\""), std::string::npos);
        for (const auto& entry : fs::directory_iterator(installDir.parent_path()))
            EXPECT_EQ(entry.path().filename(), "vorandell") << "left behind: " << entry.path();
        return s;
    }

    fs::path recordFile() const { return home / "data" / "com.vorandell.platform" / "update-record.json"; }

    fs::path www = home / "www";
    fs::path installDir = home / "opt" / "vorandell";
    MinisignKeys keys, otherKeys;
    std::unique_ptr<HttpsServer> server;
};

TEST_F(HostUpdateTest, InstallsASignedNewerPackageAndRestartsIntoIt) {
    publish(keys);
    auto published = manifest();
    HostProcess host(installDir / "vorandell-desktop", updateEnv(server->url("latest.json")));
    const auto first = runProbe(host);
    ASSERT_TRUE(first.restarted) << first.updateCheck << first.updateInstall;
    const auto& record = first.updateCheck["ok"];
    EXPECT_TRUE(record["rid"].is_number_unsigned());
    EXPECT_EQ(record["currentVersion"], "0.1.0");
    EXPECT_EQ(record["version"], "0.2.0");
    // The date shown is the one the release script signed.
    EXPECT_EQ(record["date"], published["pub_date"]);
    EXPECT_NE(entry(published)["signature"].get<std::string>().find(
                  "trusted comment: version:0.2.0\tfile:" + std::string(kPackageName) + "\tdate:" +
                  published["pub_date"].get<std::string>()),
              std::string::npos);
    EXPECT_EQ(record["body"], "Mejoras");
    EXPECT_EQ(record["rawJson"]["version"], "0.2.0");
    EXPECT_EQ(first.updateInstall["install"], json({{"ok", nullptr}}));
    EXPECT_EQ(first.updateInstall["events"], json({"Started", "Progress", "Finished"}));
    // The first installation was laid out without share/, so it had no icon.
    EXPECT_EQ(first.icon.find(kHasIcon), std::string::npos) << first.icon;

    // The restarted program is the new version, keeps the page's storage and,
    // now being current, is offered nothing.
    // The old instance's window may linger until it has ended, and the new
    // one's can even reuse its id: wait for the old instance first.
    EXPECT_EQ(host.waitForStartedProcess(), 0);
    const auto second = runProbe(host);
    EXPECT_FALSE(second.restarted);
    EXPECT_EQ(second.load["runs"], 1);
    EXPECT_EQ(second.bridge["version"], json({{"ok", "0.2.0"}}));
    // The package brought the icon and the launcher.
    EXPECT_NE(second.icon.find(kHasIcon), std::string::npos) << second.icon;
    EXPECT_TRUE(fs::exists(installDir / "share/icons/hicolor/256x256/apps/com.vorandell.platform.png"));
    EXPECT_NE(readFile(installDir / "share/applications/com.vorandell.platform.desktop").find(
                  "Icon=com.vorandell.platform"),
              std::string::npos);
    EXPECT_EQ(second.updateCheck, json({{"step", "update-check"}, {"path", "/"}, {"ok", nullptr}}));
    EXPECT_EQ(host.waitForExit(), 0);
    EXPECT_NE(readFile(installDir / "package.json").find("\"0.2.0\""), std::string::npos);
    EXPECT_EQ(json::parse(readFile(recordFile())), json({{"highestInstalled", "0.2.0"}}));
}

TEST_F(HostUpdateTest, OffersNothingForTheSameVersion) {
    publish(keys, "0.1.0");
    const auto s = runUnchanged(server->url("latest.json"));
    EXPECT_EQ(s.updateCheck, json({{"step", "update-check"}, {"path", "/"}, {"ok", nullptr}}));
}

TEST_F(HostUpdateTest, RefusesAnEndpointWithoutHttps) {
    publish(keys);
    const auto s = runUnchanged("http://127.0.0.1:" + std::to_string(server->port()) + "/latest.json");
    ASSERT_TRUE(s.updateCheck.contains("error")) << s.updateCheck;
    EXPECT_NE(s.updateCheck["error"].get<std::string>().find("non-HTTPS"), std::string::npos);
}

// ---- attacks on the update channel ---------------------------------------------------

// "2026-12-15T10:00:00Z" for a moment `ago` before now.
std::string utcTimestamp(std::chrono::seconds ago) {
    const std::time_t moment = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - ago);
    std::tm parts{};
    gmtime_r(&moment, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

struct Attack {
    std::string name;
    // Changes what the server offers after a genuine 0.2.0 release was published.
    std::function<void(HostUpdateTest&)> tamper;
    EnvChanges env;
    std::string refusedAt;  // "check" or "install"
    std::string reason;     // part of the error the page receives
};

void PrintTo(const Attack& attack, std::ostream* out) { *out << attack.name; }

class UpdateAttackTest : public HostUpdateTest, public ::testing::WithParamInterface<Attack> {};

struct Attacks {
    static void flipByte(HostUpdateTest& t) {
        auto bytes = readFile(t.package());
        bytes[bytes.size() / 2] ^= 0x20;
        writeFile(t.package(), bytes);
    }
    static void truncate(HostUpdateTest& t) { fs::resize_file(t.package(), fs::file_size(t.package()) / 2); }
    static void signWithAnotherKey(HostUpdateTest& t) { t.publish(t.otherKeys); }
    static void recordANewerInstall(HostUpdateTest& t) {
        fs::create_directories(t.recordFile().parent_path());
        writeFile(t.recordFile(), R"({"highestInstalled":"0.3.0"})");
    }
    // A genuine, correctly signed older release whose manifest claims it is newer.
    static void replayAsNewer(HostUpdateTest& t) {
        auto m = t.manifest();
        m["version"] = "0.3.0";
        t.setManifest(m);
    }
    // The manifest points at another file than the one its signature names.
    static void mixFiles(HostUpdateTest& t) {
        const std::string other = "vorandell-desktop-0.2.1-linux-x86_64.tar.gz";
        fs::copy_file(t.package(), t.www / other);
        auto m = t.manifest();
        t.entry(m)["url"] = t.server->url(other);
        t.setManifest(m);
    }
    // A release signed long ago, served again as if nothing newer existed.
    static void serveStale(HostUpdateTest& t) {
        const auto signedAt = utcTimestamp(std::chrono::days(45));
        fs::remove(t.package().string() + ".minisig");
        const auto signature = signWithMinisign(
            t.package(), t.keys,
            "version:0.2.0\tfile:" + std::string(HostUpdateTest::kPackageName) + "\tdate:" + signedAt);
        auto m = t.manifest();
        m["pub_date"] = signedAt;
        t.entry(m)["signature"] = signature;
        t.setManifest(m);
    }
    static void downgradeToHttp(HostUpdateTest& t) {
        auto m = t.manifest();
        t.entry(m)["url"] = "http://127.0.0.1:" + std::to_string(t.server->port()) + "/" + HostUpdateTest::kPackageName;
        t.setManifest(m);
    }
};

TEST_P(UpdateAttackTest, IsRefusedAndTheCurrentVersionKeepsRunning) {
    const auto& attack = GetParam();
    publish(keys);
    attack.tamper(*this);
    const auto recordBefore = fs::exists(recordFile()) ? readFile(recordFile()) : std::string();
    const auto s = runUnchanged(server->url("latest.json"), attack.env);
    std::string error;
    if (attack.refusedAt == "check") {
        ASSERT_TRUE(s.updateCheck.contains("error")) << s.updateCheck;
        error = s.updateCheck["error"].get<std::string>();
    } else {
        ASSERT_TRUE(s.updateCheck["ok"].is_object()) << s.updateCheck;
        ASSERT_TRUE(s.updateInstall["install"].contains("error")) << s.updateInstall;
        error = s.updateInstall["install"]["error"].get<std::string>();
    }
    EXPECT_NE(error.find(attack.reason), std::string::npos) << error;
    EXPECT_EQ(fs::exists(recordFile()) ? readFile(recordFile()) : std::string(), recordBefore);
}

INSTANTIATE_TEST_SUITE_P(
    UpdateChannel, UpdateAttackTest,
    ::testing::Values(
        Attack{"Tampered", Attacks::flipByte, {}, "install", "package signature does not match"},
        Attack{"Truncated", Attacks::truncate, {}, "install", "package signature does not match"},
        Attack{"WrongKey", Attacks::signWithAnotherKey, {}, "check", "different key"},
        Attack{"OlderThanInstalledBefore", Attacks::recordANewerInstall, {}, "check", "refusing a rollback"},
        Attack{"ReplayedOlderManifest", Attacks::replayAsNewer, {}, "check", "the signed release is 0.2.0"},
        Attack{"MixedFileAndSignature", Attacks::mixFiles, {}, "check", "but the signed release is " +
                                                                             std::string(HostUpdateTest::kPackageName)},
        Attack{"StaleManifest", Attacks::serveStale, {}, "check", "may be frozen"},
        Attack{"Oversized", [](HostUpdateTest&) {}, {{"VORANDELL_UPDATE_MAX_PACKAGE_BYTES", "4096"}}, "install",
               "larger than the allowed 4096 bytes"},
        Attack{"HttpPackage", Attacks::downgradeToHttp, {}, "check", "must use HTTPS"}),
    [](const ::testing::TestParamInfo<Attack>& info) { return info.param.name; });

}  // namespace
}  // namespace vorandell::test
