#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorandell {

struct HttpsOptions {
    std::string extraCaFile;  // PEM bundle trusted besides the system's
    std::vector<std::pair<std::string, std::string>> headers;
    const std::atomic<bool>* cancelled = nullptr;  // when set to true, the transfer stops
};

// Total size when the server announced one, then each received chunk's size.
using DownloadProgress = std::function<void(std::optional<std::uint64_t> total, std::size_t chunk)>;

// Both refuse any address (including a redirect target) that is not HTTPS,
// stop as soon as the answer is announced or grows larger than maxBytes, and
// throw std::runtime_error on transport errors, oversize and non-2xx answers.
std::string httpsGet(const std::string& url, const HttpsOptions& options, std::size_t maxBytes);
void httpsDownload(const std::string& url, const HttpsOptions& options, const std::filesystem::path& destination,
                   std::uint64_t maxBytes, const DownloadProgress& progress);

}  // namespace vorandell
