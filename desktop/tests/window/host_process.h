#pragma once

#include <nlohmann/json.hpp>

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorandell::test {

namespace fs = std::filesystem;

// Environment changes for a child: a value replaces the variable, nullopt removes it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

// A host started by a test, with its output (where WebKit writes console
// messages; the probe page prints "PROBE {json}" lines) read through a pipe.
class HostProcess {
public:
    HostProcess(const fs::path& executable, const EnvChanges& env);
    ~HostProcess();
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    // The next report of that step after the last one returned; throws when the
    // host ends or nothing comes within a generous limit (a hang, not a timing test).
    nlohmann::json waitFor(const std::string& step);
    // Every report seen so far.
    const std::vector<nlohmann::json>& reports() const { return reports_; }
    // Waits until every process holding the output has ended (a restarted
    // instance inherits it) and returns the exit status of the one started here.
    int waitForExit();
    // Waits for the process started here only (not for a restarted instance)
    // and returns its exit status; output keeps being read by waitFor.
    int waitForStartedProcess();
    std::string log() const;

private:
    bool readMore();

    pid_t pid_ = -1;
    int status_ = -1;
    int output_ = -1;
    std::string pending_;
    std::string outputText_;
    std::vector<nlohmann::json> reports_;
    std::size_t cursor_ = 0;
};

// Starts a program with environment changes; stdout and stderr go to stdoutFd
// when given, else are appended to the output file.
pid_t spawnWithEnv(const std::vector<std::string>& args, const EnvChanges& env, const fs::path& cwd,
                   const fs::path& output, int stdoutFd = -1);
// Exit status of a child, waiting for it.
int waitForChild(pid_t pid);

}  // namespace vorandell::test
