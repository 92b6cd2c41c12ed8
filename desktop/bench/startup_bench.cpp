// Cold start to first paint and memory of the desktop host beside Chromium in
// app mode showing the same page, on the current X display.
//
//   vorandell-desktop-bench --host PATH --chromium-url URL [--chromium PATH] [--runs N]
//
// Run it on an X display of its own (xvfb-run), which no other program uses.
//
// "First paint" is the first moment the page area of the program's window shows
// anything but one uniform colour, read from the X server's screen: a uniform
// surface is an empty web view (white), a window not drawn yet (black) or the
// toolkit's own window background, which shows before the web view draws; start is the moment the process is spawned, with
// a fresh profile (data and cache folders) every run. Memory is measured once
// the page has settled: the host process's resident set, and the proportional
// set size (PSS) of the whole process tree (web and network processes, or
// Chromium's renderers and helpers).

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Sample {
    double paintMs = 0;
    double mainRssMiB = 0;
    double treePssMiB = 0;
};

// ---- processes -----------------------------------------------------------------

std::map<pid_t, pid_t> parents() {
    std::map<pid_t, pid_t> out;
    DIR* proc = opendir("/proc");
    if (!proc) return out;
    while (dirent* entry = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0) continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text;
        std::getline(stat, text);
        const auto close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(text.substr(close + 2));
        char state;
        pid_t ppid;
        if (rest >> state >> ppid) out[pid] = ppid;
    }
    closedir(proc);
    return out;
}

std::set<pid_t> processTree(pid_t root) {
    const auto parentOf = parents();
    std::set<pid_t> tree{root};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [pid, ppid] : parentOf)
            if (tree.count(ppid) && tree.insert(pid).second) grew = true;
    }
    return tree;
}

double kibField(const std::string& file, const std::string& field) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + field.size());
    return 0;
}

pid_t spawnProgram(const std::vector<std::string>& args, const std::map<std::string, std::string>& extraEnv) {
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        if (!extraEnv.count(entry.substr(0, entry.find('=')))) envText.push_back(entry);
    }
    for (const auto& [name, value] : extraEnv) envText.push_back(name + "=" + value);
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed) throw std::runtime_error("cannot start " + args.front());
    return pid;
}

void stopGroup(pid_t pid) {
    kill(-pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, WNOHANG);
}

// ---- X11 -------------------------------------------------------------------------

// The largest viewable top-level window. The bench runs on a display of its
// own where only the program being measured has windows (GTK sets no
// _NET_WM_PID without a window manager, so ownership cannot be read).
Window findWindow(Display* display) {
    Window root = DefaultRootWindow(display), parent, *children = nullptr;
    unsigned int count = 0;
    Window best = 0;
    long bestArea = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
        const long area = static_cast<long>(attributes.width) * attributes.height;
        if (area > bestArea) {
            best = children[i];
            bestArea = area;
        }
    }
    if (children) XFree(children);
    return best;
}

// True when the page area (below any browser frame) shows something painted:
// a few sampled points differ from the area's most common colour. A blank
// surface has none; the entry page's first element, a small loading
// indicator, covers a dozen or more.
bool showsContent(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.width < 200 || attributes.height < 200)
        return false;
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    const int top = attributes.height / 8, height = attributes.height - top - 8;
    const int left = 8, width = attributes.width - 16;
    XImage* image = XGetImage(display, DefaultRootWindow(display), x + left, y + top, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return false;
    constexpr unsigned long kRgb = 0xffffff;
    std::unordered_map<unsigned long, int> colours;
    int samples = 0;
    for (int row = 0; row < height; row += 3)
        for (int col = 0; col < width; col += 3, ++samples) ++colours[XGetPixel(image, col, row) & kRgb];
    int dominant = 0;
    for (const auto& [colour, count] : colours) dominant = std::max(dominant, count);
    const int painted = samples - dominant;
    XDestroyImage(image);
    return painted >= 8;
}

// ---- one measurement -----------------------------------------------------------

Sample measure(Display* display, const std::vector<std::string>& args, const fs::path& profile) {
    fs::remove_all(profile);
    fs::create_directories(profile / "runtime");
    fs::permissions(profile / "runtime", fs::perms::owner_all);
    const std::map<std::string, std::string> env{{"HOME", profile.string()},
                                                 {"XDG_DATA_HOME", (profile / "data").string()},
                                                 {"XDG_CACHE_HOME", (profile / "cache").string()},
                                                 {"XDG_CONFIG_HOME", (profile / "config").string()},
                                                 {"XDG_RUNTIME_DIR", (profile / "runtime").string()},
                                                 {"GTK_A11Y", "none"}};
    const auto start = Clock::now();
    const pid_t pid = spawnProgram(args, env);
    Sample sample;
    Window window = 0;
    const auto deadline = start + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
        if (!window) window = findWindow(display);
        if (window && showsContent(display, window)) {
            sample.paintMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (sample.paintMs == 0) {
        stopGroup(pid);
        throw std::runtime_error(args.front() + " showed nothing within 60 s");
    }
    // Let the page finish its start-up work before reading memory.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    sample.mainRssMiB = kibField("/proc/" + std::to_string(pid) + "/status", "VmRSS:") / 1024;
    for (pid_t member : processTree(pid))
        sample.treePssMiB += kibField("/proc/" + std::to_string(member) + "/smaps_rollup", "Pss:") / 1024;
    stopGroup(pid);
    return sample;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const auto n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Medians {
    double paintMs, pss;
};

Medians report(const char* name, const std::vector<Sample>& samples) {
    std::vector<double> paint, rss, pss;
    for (const auto& s : samples) {
        paint.push_back(s.paintMs);
        rss.push_back(s.mainRssMiB);
        pss.push_back(s.treePssMiB);
    }
    std::printf("%-22s first paint %7.0f ms (min %6.0f, max %6.0f)   main process RSS %6.1f MiB   "
                "process tree PSS %6.1f MiB   [%zu runs]\n",
                name, median(paint), *std::min_element(paint.begin(), paint.end()),
                *std::max_element(paint.begin(), paint.end()), median(rss), median(pss), samples.size());
    return {median(paint), median(pss)};
}

}  // namespace

int main(int argc, char** argv) try {
    std::string host, chromiumUrl, chromium = "chromium";
    int runs = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--host") host = value;
        else if (flag == "--chromium-url") chromiumUrl = value;
        else if (flag == "--chromium") chromium = value;
        else if (flag == "--runs") runs = std::max(1, std::atoi(value.c_str()));
    }
    if (host.empty() || chromiumUrl.empty()) {
        std::fprintf(stderr, "usage: %s --host PATH --chromium-url URL [--chromium PATH] [--runs N]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) throw std::runtime_error("no X display (run under xvfb-run)");
    // Windows come and go while they are inspected; a vanished one is simply skipped.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    if (findWindow(display)) throw std::runtime_error("the display already shows windows; use a display of its own");

    const auto scratch = fs::temp_directory_path() / ("vorandell-bench-" + std::to_string(getpid()));
    const std::vector<std::string> chromiumArgs{
        chromium, "--app=" + chromiumUrl, "--user-data-dir=" + (scratch / "profile" / "chromium").string(),
        "--window-size=1360,860", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
        "--no-default-browser-check", "--disable-background-networking", "--disable-component-update",
        "--disable-sync", "--password-store=basic"};

    std::vector<Sample> hostSamples, chromiumSamples;
    // Alternate the two so that machine load falls on both alike.
    for (int run = 0; run < runs; ++run) {
        hostSamples.push_back(measure(display, {host}, scratch / "profile"));
        chromiumSamples.push_back(measure(display, chromiumArgs, scratch / "profile"));
    }
    fs::remove_all(scratch);

    std::printf("Cold start to first paint of the entry page, and memory after 3 s (medians):\n");
    const auto hostMedians = report("vorandell-desktop", hostSamples);
    const auto chromiumMedians = report("chromium --app", chromiumSamples);
    // For the summary of make bench (scripts/bench.d/40-desktop-start).
    std::printf("medians host_paint_ms=%.0f chromium_paint_ms=%.0f host_pss_mib=%.1f chromium_pss_mib=%.1f\n",
                hostMedians.paintMs, chromiumMedians.paintMs, hostMedians.pss, chromiumMedians.pss);
    XCloseDisplay(display);
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "vorandell-desktop-bench: %s\n", e.what());
    return 1;
}
