/*
 * Fetches an HTTPS address into memory or into a file through libcurl. Both entry points fill a
 * Sink with a size limit and a write function and hand it to perform, which blocks until the
 * transfer ends. Meanwhile curl calls onData for received bytes and onProgress to learn whether to
 * stop. Failures come out as exceptions.
 */
#include "update/https_client.h"

#include "update/manifest.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace vorandell {
namespace {

// Owns the header list along with the handle, since curl does not copy the list and reads it
// during the transfer.
struct CurlHandle {
    CURL* curl = curl_easy_init();
    curl_slist* headers = nullptr;
    ~CurlHandle() {
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
    }
};

// State of one transfer, shared between perform and onData. The caller sets write and maxBytes,
// plus progress if wanted; perform sets curl.
struct Sink {
    std::function<bool(const char*, std::size_t)> write;
    std::uint64_t maxBytes = 0;
    std::uint64_t received = 0;
    bool tooLarge = false;
    std::optional<std::uint64_t> total;
    bool announced = false;
    const DownloadProgress* progress = nullptr;
    CURL* curl = nullptr;
};

// Returning fewer bytes than were handed in makes curl abort the transfer. With maxBytes 100 and
// 90 received, a chunk of 16 would reach 106, so it is refused whole and received stays 90.
std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const auto bytes = size * count;
    // Counted here as well: a server may announce no length, or a false one.
    if (sink->received + bytes > sink->maxBytes) {
        sink->tooLarge = true;
        return 0;
    }
    sink->received += bytes;
    if (sink->progress && *sink->progress) {
        if (!sink->announced) {
            curl_off_t length = -1;
            curl_easy_getinfo(sink->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            // curl reports -1 for an unknown length, and total then stays empty.
            if (length >= 0) sink->total = static_cast<std::uint64_t>(length);
            sink->announced = true;
        }
        (*sink->progress)(sink->total, bytes);
    }
    return sink->write(data, bytes) ? bytes : 0;
}

// A nonzero result aborts the transfer; without a flag it runs to its end.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancelled = static_cast<const std::atomic<bool>*>(user);
    return cancelled && cancelled->load() ? 1 : 0;
}

void perform(const std::string& url, const HttpsOptions& options, Sink& sink) {
    static std::once_flag initialised;
    // Global setup must happen once, before the first handle is made.
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (!isHttpsUrl(url)) throw std::runtime_error("refusing a non-HTTPS address: " + url);

    CurlHandle handle;
    if (!handle.curl) throw std::runtime_error("cannot start a transfer");
    CURL* curl = handle.curl;
    sink.curl = curl;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    // The check above sees only the first address; this setting covers redirects.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Turns a status of 400 or above into an error, so an error page is not stored as the answer.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    // Give up on a stalled transfer rather than holding the update forever.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "vorandell-desktop");
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink.maxBytes));
    if (!options.extraCaFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, options.extraCaFile.c_str());
    for (const auto& [name, value] : options.headers)
        handle.headers = curl_slist_append(handle.headers, (name + ": " + value).c_str());
    if (handle.headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, handle.headers);
    // curl calls onProgress only when this option is turned off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, options.cancelled);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);

    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    const auto result = curl_easy_perform(curl);
    // Tested first, because a refusal by onData looks like a plain write error in result.
    if (sink.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
        throw std::runtime_error("the answer from " + url + " is larger than the allowed " +
                                 std::to_string(sink.maxBytes) + " bytes");
    if (result != CURLE_OK)
        throw std::runtime_error("request to " + url + " failed: " + (*error ? error : curl_easy_strerror(result)));
}

}  // namespace

std::string httpsGet(const std::string& url, const HttpsOptions& options, std::size_t maxBytes) {
    std::string body;
    Sink sink;
    sink.maxBytes = maxBytes;
    sink.write = [&](const char* data, std::size_t size) {
        body.append(data, size);
        return true;
    };
    perform(url, options, sink);
    return body;
}

void httpsDownload(const std::string& url, const HttpsOptions& options, const std::filesystem::path& destination,
                   std::uint64_t maxBytes, const DownloadProgress& progress) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(destination.c_str(), "wb"), std::fclose);
    if (!file) throw std::runtime_error("cannot write " + destination.string());
    Sink sink;
    sink.maxBytes = maxBytes;
    sink.progress = &progress;
    // A short write, as on a full disk, stops the transfer.
    sink.write = [&](const char* data, std::size_t size) { return std::fwrite(data, 1, size, file.get()) == size; };
    perform(url, options, sink);
    // The result of fclose is dropped by the pointer, so buffered data that cannot be written has
    // to be noticed here.
    if (std::fflush(file.get()) != 0) throw std::runtime_error("cannot write " + destination.string());
}

}  // namespace vorandell
