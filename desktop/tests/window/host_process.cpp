/*
 * Starts child programs with an adjusted environment and follows a host through its output. The
 * constructor connects the child's stdout and stderr to a pipe, and readMore takes chunks from it,
 * splits them into lines and collects the JSON reports. waitFor walks through those reports with a
 * cursor and reads more when it runs out. The pipe is drained only inside the waiting calls, so
 * reports and log grow only while a test waits.
 */
#include "host_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace vorandell::test {
namespace {

constexpr auto kPatience = std::chrono::seconds(45);
constexpr std::string_view kReportMarker = "CONSOLE LOG PROBE ";

std::vector<std::string> environmentWith(const EnvChanges& changes) {
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        std::string text(*entry);
        // Splits at the first equals sign, so A=b=c gives the name A and the value b=c.
        auto eq = text.find('=');
        if (eq != std::string::npos) merged[text.substr(0, eq)] = text.substr(eq + 1);
    }
    for (const auto& [name, value] : changes) {
        if (value) merged[name] = *value;
        else merged.erase(name);
    }
    std::vector<std::string> out;
    for (const auto& [name, value] : merged) out.push_back(name + "=" + value);
    return out;
}

}  // namespace

pid_t spawnWithEnv(const std::vector<std::string>& args, const EnvChanges& env, const fs::path& cwd,
                   const fs::path& output, int stdoutFd) {
    // envp will point into these strings, so they have to stay alive and unchanged until the spawn
    // call returns.
    auto envText = environmentWith(env);
    std::vector<char*> envp, argv;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (stdoutFd >= 0) {
        // The duplicated descriptors do not inherit close-on-exec, so 1 and 2 survive the exec
        // while the original pipe ends close in the child.
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    }
    // File actions run in the order they were added. With the directory change last, a relative
    // output path is still resolved from the parent's directory.
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + args.front());
    return pid;
}

// A signal death is reported as 128 plus the signal number, as shells do, so SIGKILL (9) gives
// 137. The result is -1 when waitpid fails for a reason other than an interruption.
int waitForChild(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

HostProcess::HostProcess(const fs::path& executable, const EnvChanges& env) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("cannot create a pipe");
    try {
        pid_ = spawnWithEnv({executable.string()}, env, {}, {}, fds[1]);
    } catch (...) {
        // The destructor does not run for a constructor that throws, so both ends must be closed
        // here.
        close(fds[0]);
        close(fds[1]);
        throw;
    }
    // The parent must give up its own write end, or reading would never reach end of file after
    // the child has gone.
    close(fds[1]);
    output_ = fds[0];
}

HostProcess::~HostProcess() {
    // A result of 0 means the child is still running, so it is killed and then reaped. If it had
    // already ended, this same call has reaped it.
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
}

// Returns true after one chunk and false at end of file or on a read error. The 45 second limit
// starts afresh with each call, so it bounds silence and not the total running time.
bool HostProcess::readMore() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) throw std::runtime_error("the host went silent\n" + log());
        pollfd fd{output_, POLLIN, 0};
        const int ready = poll(&fd, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char buffer[8192];
        const ssize_t n = read(output_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        pending_.append(buffer, static_cast<std::size_t>(n));
        outputText_.append(buffer, static_cast<std::size_t>(n));
        // A chunk can hold several lines or just part of one. The unfinished tail stays in
        // pending_ until a later read completes it.
        for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
            const auto line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            if (auto at = line.find(kReportMarker); at != std::string::npos) {
                // With exceptions turned off, malformed JSON yields a discarded value, and that
                // line is skipped.
                auto report = nlohmann::json::parse(line.substr(at + kReportMarker.size()), nullptr, false);
                if (!report.is_discarded()) reports_.push_back(std::move(report));
            }
        }
        return true;
    }
}

nlohmann::json HostProcess::waitFor(const std::string& step) {
    for (;;) {
        // Reports passed over here are not offered again, so tests must wait for steps in the
        // order they occur. An error report throws without moving the cursor, so later waits fail
        // on it too.
        for (; cursor_ < reports_.size(); ++cursor_) {
            if (reports_[cursor_].value("step", "") == "error")
                throw std::runtime_error("the probe failed: " + reports_[cursor_].dump());
            if (reports_[cursor_].value("step", "") == step) return reports_[cursor_++];
        }
        if (!readMore()) throw std::runtime_error("the host ended before reporting " + step + "\n" + log());
    }
}

int HostProcess::waitForStartedProcess() {
    if (pid_ > 0) {
        status_ = waitForChild(pid_);
        // Clearing the pid lets a second call return the stored status and keeps the destructor
        // from signalling a number the system may have reused.
        pid_ = -1;
    }
    return status_;
}

int HostProcess::waitForExit() {
    // Output is drained before the wait, because a child blocked on a full pipe would never exit.
    while (readMore()) {
    }
    return waitForStartedProcess();
}

std::string HostProcess::log() const { return "---- host output ----\n" + outputText_; }

}  // namespace vorandell::test
