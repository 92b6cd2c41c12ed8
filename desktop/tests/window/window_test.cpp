// Starts the real host under Xvfb with the probe page embedded and checks the
// window, the served page, the command bridge, persistence and self-update.
// Run with dbus-run-session and xvfb-run (see the CTest registration).

#include "host_process.h"
#include "notification_sink.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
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

// Polls every 100 ms, at most `tries` times; a hang guard, not a timing assertion.
bool pollUntil(const std::function<bool()>& condition, int tries) {
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return condition();
}

std::vector<std::string> waitForWindows(const std::string& titlePattern, std::size_t count,
                                        const std::vector<std::string>& excluding = {}) {
    std::vector<std::string> ids;
    const bool found = pollUntil(
        [&] {
            ids = visibleWindows(titlePattern);
            std::erase_if(ids, [&](const auto& id) { return std::ranges::count(excluding, id) > 0; });
            return ids.size() == count;
        },
        600);
    if (!found) throw std::runtime_error("no window titled " + titlePattern);
    return ids;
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

// Input for a box: xdotool commands, run in order.
using BoxInput = std::vector<std::vector<std::string>>;

BoxInput pressKey(const std::string& key) { return {{"key", "--clearmodifiers", key}}; }

// Replaces whatever the entry holds with the text and accepts it.
BoxInput typeAndAccept(const std::string& text) {
    return {{"key", "--clearmodifiers", "ctrl+a"}, {"type", "--clearmodifiers", text}, pressKey("Return").front()};
}

std::string focusedWindow() {
    try {
        auto id = captureOutput({"xdotool", "getwindowfocus"});
        while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
        return id;
    } catch (const std::runtime_error&) {
        return {};
    }
}

// Gives a box its input until it closes: a box that has just appeared may not
// have the focus or take input yet. Input is sent only while the box has the
// focus, so no keys reach the page behind it.
void answerBox(const std::string& window, const BoxInput& input) {
    const auto open = [&] { return std::ranges::count(visibleWindows("."), window) > 0; };
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (!open()) return;
        runProgram({"xdotool", "windowfocus", window});
        if (!pollUntil([&] { return focusedWindow() == window; }, 10)) continue;
        for (const auto& command : input) {
            std::vector<std::string> args{"xdotool"};
            args.insert(args.end(), command.begin(), command.end());
            runProgram(args);
        }
        // Long enough that a box which did take the input is gone before the next try.
        pollUntil([&] { return !open(); }, 50);
    }
    FAIL() << "the box did not close";
}

// ---- one run of the probe page ----------------------------------------------

struct Session {
    json load, bridge, dialog, confirmOpen, confirm, updateCheck, updateInstall, resized, deep;
    Geometry opened, shrunk;
    std::string sizeHints;  // WM_NORMAL_HINTS as xprop prints them
    std::string icon;       // the start of _NET_WM_ICON as xprop prints it
    bool restarted = false;
};

// What a test does in the main window while the page waits for the resize,
// given the window and the page's report of that step.
using WhileWaiting = std::function<void(const std::string& main, const json& waiting)>;

// Walks the probe page through its steps, acting on the window where it waits
// for the user: answers the message box with Return and the confirmation with
// Escape, then tries to shrink the window to 500 x 300.
Session runProbe(HostProcess& host, const WhileWaiting& whileWaiting = {}) {
    Session s;
    s.load = host.waitFor("load");
    // An ended host's window (the run before, or the instance that restarted
    // into this one) can stay listed for a moment: read the one that stays.
    std::string main;
    pollUntil(
        [&] {
            main = waitForWindows(kMainTitle, 1).front();
            try {
                s.opened = geometryOf(main);
                return true;
            } catch (const std::runtime_error&) {
                return false;
            }
        },
        100);
    s.sizeHints = captureOutput({"xprop", "-id", main, "WM_NORMAL_HINTS"});
    s.icon = windowIcon(main);
    s.bridge = host.waitFor("bridge");

    host.waitFor("dialog-open");
    answerBox(waitForWindows("^Probe question$", 1).front(), pressKey("Return"));
    s.dialog = host.waitFor("dialog");

    s.confirmOpen = host.waitFor("confirm-open");
    answerBox(waitForWindows(kMainTitle, 1, {main}).front(), pressKey("Escape"));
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

    const auto waiting = host.waitFor("waiting-resize");
    if (whileWaiting) whileWaiting(main, waiting);
    EXPECT_EQ(runProgram({"xdotool", "windowsize", main, "500", "300"}), 0);
    s.resized = host.waitFor("resized");
    s.deep = host.waitFor("deep");
    // Read after the page has reloaded twice: without a window manager the
    // server applies 500 x 300 first and GTK then restores the minimum.
    s.shrunk = geometryOf(main);
    // The page ends the program once the window grows again.
    EXPECT_EQ(runProgram({"xdotool", "windowsize", main, "1000", "700"}), 0);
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
    NotificationSink desktop;
    ASSERT_TRUE(desktop.ready()) << "no session bus to stand in for the desktop's notification server on";
    HostProcess host(PROBE_HOST, hostEnv());
    const auto s = runProbe(host);
    expectEntrySession(s, 0);

    // The page's notification went through the bridge and reached the desktop's notification server.
    const auto shown = desktop.waitFor(1, std::chrono::seconds(10));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].summary, "Probe");
    EXPECT_EQ(shown[0].body, "hello");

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
    // A module worker of the host's content runs, and the type its canvas reports tells the truth
    // about the bytes: the client asks for WebP and, by that type alone, sends pictures unchanged
    // where the engine writes something else (this WebKitGTK writes PNG).
    const auto& webp = s.bridge["webp"];
    ASSERT_TRUE(webp.contains("type")) << webp;
    EXPECT_EQ(webp["type"] == "image/webp", webp["riff"] == "RIFF" && webp["webp"] == "WEBP") << webp;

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

// The page's prompt(), as the client's link button uses it: a box modal to the
// main window whose answer comes back from the same call.
TEST_F(HostWindowTest, LinkButtonAsksForTheAddressAndLinksOnlyAllowedOnes) {
    const std::string unlinked = "<p>Read the manual first</p>";
    struct Case {
        std::string what;
        BoxInput input;
        json answer;  // what prompt() returned
        std::string html;
    };
    const Case cases[] = {
        {"Escape cancels", pressKey("Escape"), nullptr, unlinked},
        {"Enter accepts the default text, a bare scheme", pressKey("Return"), "https://", unlinked},
        {"a script address makes no link", typeAndAccept("javascript:alert(1)"), "javascript:alert(1)", unlinked},
        {"a web address links the selected word", typeAndAccept("https://example.com/docs"), "https://example.com/docs",
         R"(<p>Read the <a href="https://example.com/docs">manual</a> first</p>)"},
    };
    std::vector<json> links;
    std::string mainWindow, promptHints;
    HostProcess host(PROBE_HOST, hostEnv());
    runProbe(host, [&](const std::string& main, const json& waiting) {
        mainWindow = main;
        auto clickAt = [&](const json& point, const std::string& clicks) {
            return runProgram({"xdotool", "mousemove", "--window", main, std::to_string(point["x"].get<int>()),
                               std::to_string(point["y"].get<int>()), "click", "--repeat", clicks, "1"});
        };
        for (const auto& c : cases) {
            // The page starts with the word selected. Once a prompt has returned,
            // WebKit collapses the selection to its end, so later tries select
            // the word again, as a person would, with a double click.
            if (!links.empty()) ASSERT_EQ(clickAt(waiting["link"]["word"], "2"), 0);
            // Clicked once only: a second click would ask again once this prompt is answered.
            ASSERT_EQ(clickAt(waiting["link"]["button"], "1"), 0);
            const auto prompt = waitForWindows(kMainTitle, 1, {main}).front();
            if (promptHints.empty())
                promptHints = captureOutput({"xprop", "-id", prompt, "WM_TRANSIENT_FOR", "_NET_WM_STATE"});
            answerBox(prompt, c.input);
            links.push_back(host.waitFor("link"));
        }
    });
    ASSERT_EQ(links.size(), std::size(cases));
    for (std::size_t i = 0; i < links.size(); ++i) {
        EXPECT_EQ(links[i]["selected"], "manual") << cases[i].what << ": " << links[i];
        EXPECT_EQ(links[i]["answer"], cases[i].answer) << cases[i].what << ": " << links[i];
        EXPECT_EQ(links[i]["html"], cases[i].html) << cases[i].what << ": " << links[i];
    }
    std::ostringstream transientForMain;
    transientForMain << "window id # 0x" << std::hex << std::stoul(mainWindow);
    EXPECT_NE(promptHints.find(transientForMain.str()), std::string::npos) << promptHints;
    EXPECT_NE(promptHints.find("_NET_WM_STATE_MODAL"), std::string::npos) << promptHints;
    EXPECT_EQ(host.waitForExit(), 0);
}

TEST_F(HostWindowTest, KeepsLocalStorageAndReopensAtTheInitialSize) {
    for (int run = 0; run < 2; ++run) {
        HostProcess host(PROBE_HOST, hostEnv());
        const auto s = runProbe(host);
        // The second run finds what the first wrote, and opens at 1360 x 860
        // although the first ended smaller.
        expectEntrySession(s, run);
        EXPECT_EQ(host.waitForExit(), 0);
        // The X server may list the ended host's window for a moment, and the
        // next run must not take it for its own.
        pollUntil([] { return visibleWindows(kMainTitle).empty(); }, 100);
    }
}

// The local service with its demo organisation, on a port of its choosing, for as long as a test runs.
class LocalService {
public:
    LocalService(const fs::path& dir, const std::string& demoPassword) : log_(dir / "service.log") {
        fs::create_directories(dir / "data");
        pid_ = spawnWithEnv({SERVICE_BIN, "--listen", "127.0.0.1:0", "--data", (dir / "data").string(), "--demo"},
                            {{"VORANDELL_DEMO_PASSWORD", demoPassword}, {"VORANDELL_PASSWORD_HASH", "fast"}}, dir, log_);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (url_.empty() && std::chrono::steady_clock::now() < deadline) {
            const auto text = fs::exists(log_) ? readFile(log_) : std::string();
            if (const auto at = text.find("listening on http://"); at != std::string::npos) {
                const auto start = at + std::string("listening on ").size();
                url_ = text.substr(start, text.find_first_of(" \n", start) - start);
            } else if (int status = 0; waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        if (url_.empty()) {
            stop();
            throw std::runtime_error("the local service did not start:\n" + log());
        }
    }
    ~LocalService() { stop(); }
    const std::string& url() const { return url_; }
    std::string log() const { return fs::exists(log_) ? readFile(log_) : std::string(); }

private:
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitForChild(pid_);
        pid_ = -1;
    }

    fs::path log_;
    pid_t pid_ = -1;
    std::string url_;
};

// What the client does with a photo, inside this engine: prepared in a module worker (WebP where
// the engine writes it, else the photo as it is), sent straight to storage from the host's own
// origin, registered on a note and read back.
TEST_F(HostWindowTest, PreparesAPhotoAndUploadsItToTheServiceItIsPointedAt) {
    const std::string password = "Probe-Demo-2026-x";
    LocalService service(home / "service", password);
    HostProcess host(PROBE_HOST, hostEnv({{"VORANDELL_API_URL", service.url() + "/api/v1"}}));
    const auto main = waitForWindows(kMainTitle, 1).front();
    answerBox(waitForWindows(kMainTitle, 1, {main}).front(), typeAndAccept(password));
    const auto upload = host.waitFor("upload");
    ASSERT_TRUE(upload.contains("ok")) << upload << "\n" << service.log();
    const auto& u = upload["ok"];
    const auto& stored = u["stored"];
    EXPECT_EQ(stored["sizeBytes"], u["sentBytes"]) << u;
    EXPECT_EQ(u["downloaded"]["bytes"], u["sentBytes"]) << u;
    if (u["webp"] == true) {
        // Written as WebP at most 1920 pixels a side: far smaller than the 12-megapixel original.
        EXPECT_EQ(stored["contentType"], "image/webp") << u;
        EXPECT_EQ(stored["filename"], "obra.webp") << u;
        EXPECT_EQ(u["downloaded"]["riff"], "RIFF") << u;
        EXPECT_EQ(u["downloaded"]["webp"], "WEBP") << u;
        EXPECT_LT(u["sentBytes"].get<std::int64_t>() * 2, u["originalBytes"].get<std::int64_t>()) << u;
    } else {
        // The engine cannot write WebP: the photo goes unchanged, under its own type, never as ".webp".
        EXPECT_EQ(u["sentBytes"], u["originalBytes"]) << u;
        EXPECT_EQ(stored["contentType"], u["originalType"]) << u;
        EXPECT_NE(stored["filename"], "obra.webp") << u;
        if (u["originalType"] == "image/jpeg") EXPECT_EQ(u["downloaded"]["jpeg"], true) << u;
    }
    EXPECT_EQ(host.waitForExit(), 0);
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
