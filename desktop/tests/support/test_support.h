#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vorandell::test {

namespace fs = std::filesystem;

// A fresh folder removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

std::string readFile(const fs::path& path);
void writeFile(const fs::path& path, const std::string& content);

// Runs a program (searched on PATH) with stdin from /dev/null and waits;
// returns its exit status. Its standard output is discarded.
int runProgram(const std::vector<std::string>& args);

// Runs a program and returns what it printed on standard output; throws when
// it fails.
std::string captureOutput(const std::vector<std::string>& args);

struct MinisignKeys {
    fs::path publicKey;
    fs::path secretKey;
    std::string setting() const;  // Base64 of the public key file, as configured
};

// Key pairs and signatures made with the minisign tool itself.
MinisignKeys makeMinisignKeys(const fs::path& folder, const std::string& name);
std::string signWithMinisign(const fs::path& file, const MinisignKeys& keys, const std::string& trustedComment,
                             bool legacy = false);

}  // namespace vorandell::test
